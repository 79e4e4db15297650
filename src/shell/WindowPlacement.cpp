/*
 * Reads and writes a window placement as text. format() writes absent values as 0.
 */
#include "WindowPlacement.h"

#include "platform/Numbers.h"

#include <QStringList>

namespace shell {

// Fields are filled in order from the comma-separated parts, and parts past the fifth are ignored.
// Values outside ±100000, a state outside 0..2 and a size that is not positive stay absent. For
// example, "10,x,0,600,5" gives left 10 and height 600, and nothing else.
WindowPlacement WindowPlacement::parse(const QString& text)
{
    WindowPlacement p;
    const QStringList parts = text.split(QLatin1Char(','));
    std::optional<int>* fields[] = {&p.left, &p.top, &p.width, &p.height, &p.state};
    for (int i = 0; i < 5 && i < parts.size(); ++i) {
        const auto value = platform::numbers::parseInteger(parts[i]);
        if (value && *value >= -100000 && *value <= 100000)
            *fields[i] = static_cast<int>(*value);
    }
    if (p.state && (*p.state < 0 || *p.state > 2))
        p.state.reset();
    if (p.width && *p.width <= 0)
        p.width.reset();
    if (p.height && *p.height <= 0)
        p.height.reset();
    return p;
}

QString WindowPlacement::format() const
{
    return QStringLiteral("%1,%2,%3,%4,%5")
        .arg(left.value_or(0))
        .arg(top.value_or(0))
        .arg(width.value_or(0))
        .arg(height.value_or(0))
        .arg(state.value_or(0));
}

} // namespace shell
