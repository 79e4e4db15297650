/*
 * Hangs the rules that mark the open group modified on the views of a data module, beside whatever
 * handlers those views already carry. Most rules call dm.markModified() after a post or delete,
 * some only when the shared GroupMarks flags allow it: bulkRun suppresses marking,
 * resultGridLoaded enables it for the result views, renumbering suppresses it for Segler posts,
 * and headerPosted is consumed once. The Klassen and Wf rules also keep the class settings and the
 * protocol keys in step, remembering the key of a row before its delete so the after-delete
 * handler can act on it. Every handler holds dm and its marks by reference, so it is valid only
 * while dm lives.
 */
#include "RecordRules.h"

#include "DataModule.h"

namespace store {

void installModifiedRules(DataModule& dm)
{
    GroupMarks& marks = dm.marks();
    const auto always = [&dm](View&) { dm.markModified(); };
    const auto unlessBulk = [&dm, &marks](View&) {
        if (!marks.bulkRun)
            dm.markModified();
    };
    const auto whileResultsLoaded = [&dm, &marks](View&) {
        if (marks.resultGridLoaded)
            dm.markModified();
    };

    dm.Regatta().events().afterPost.push_back([&dm, &marks](View&) {
        // One-shot: the mark is reset before marking, so a Regatta post counts only when
        // headerPosted was set since the last one.
        if (marks.headerPosted) {
            marks.headerPosted = false;
            dm.markModified();
        }
    });

    auto& klassen = dm.Klassen().events();
    klassen.afterPost.push_back([&dm, &marks](View& view) {
        marks.oldClassNumber = 16;
        const int n = view.integer(QStringLiteral("KlNr"));
        // Only numbers from 1 to kClasses index the class settings. kind takes the first character
        // of Kl_Art, or a null QChar when it is empty.
        if (n >= 1 && n <= ClassSettings::kClasses) {
            const QString kind = view.text(QStringLiteral("Kl_Art"));
            dm.classSettings()[n].kind = kind.isEmpty() ? QChar() : kind.at(0);
            dm.classSettings()[n].kangaroo = view.text(QStringLiteral("W_Art")) == QStringLiteral("Känguruh-Start");
        }
        if (!marks.bulkRun)
            dm.markModified();
    });
    // A cancelled edit reloads all class settings from Klass, so the kind and start flags set by
    // an earlier post follow the stored rows again.
    klassen.afterCancel.push_back([&dm](View&) { dm.classSettings().load(dm.Klass()); });
    // The number is read while the row still exists and handed to afterDelete through marks;
    // returning true lets the delete go ahead.
    klassen.beforeDelete.push_back([&marks](View& view) {
        marks.oldClassNumber = view.integer(QStringLiteral("KlNr"));
        return true;
    });
    klassen.afterDelete.push_back([&dm, &marks](View&) {
        const int n = marks.oldClassNumber;
        if (n >= 1 && n <= ClassSettings::kClasses) {
            dm.classSettings()[n].defined = false;
            dm.classSettings().updateSummaries();
        }
        marks.oldClassNumber = 16;
        dm.markModified();
    });

    dm.Klass().events().afterPost.push_back(always);
    dm.Klass().events().afterDelete.push_back(always);

    dm.Segler().events().afterPost.push_back([&dm, &marks](View&) {
        if (!marks.renumbering)
            dm.markModified();
    });
    dm.Segler().events().afterDelete.push_back(always);

    // Before-handlers return whether the action may proceed, so false here refuses every insert on
    // Seg.
    dm.Seg().events().beforeInsert.push_back([](View&) { return false; }); // no entry is made from the result grid
    dm.Seg().events().afterPost.push_back([&dm, &marks](View&) {
        if (!marks.bulkRun && marks.resultGridLoaded)
            dm.markModified();
    });
    dm.Seg().events().afterDelete.push_back(always);
    dm.SegZE().events().afterPost.push_back(whileResultsLoaded);
    dm.SegDr().events().afterPost.push_back(whileResultsLoaded);
    for (View* view : {&dm.SeSta(), &dm.SeGr(), &dm.SeMei(), &dm.Crew()})
        view->events().afterPost.push_back(always);

    dm.Ergeb().events().afterPost.push_back(unlessBulk);

    auto& wf = dm.Wf().events();
    // A new row has no earlier key, so any key left from a previous edit must not be removed by a
    // later delete.
    wf.beforeInsert.push_back([&marks](View&) {
        marks.oldProtocolKey.clear();
        return true;
    });
    // Without a current row, oldProtocolKey keeps its earlier value, and afterDelete removes that
    // key.
    const auto rememberKey = [&marks](View& view) {
        if (view.hasCurrent())
            marks.oldProtocolKey = view.text(QStringLiteral("KlWf"));
        return true;
    };
    wf.beforeEdit.push_back(rememberKey);
    wf.beforeDelete.push_back(rememberKey);
    wf.afterPost.push_back(unlessBulk);
    wf.afterDelete.push_back([&dm, &marks](View&) {
        // removeAll drops every copy of the remembered key, not just the first.
        marks.protocolKeys.removeAll(marks.oldProtocolKey);
        dm.markModified();
    });
}

} // namespace store
