/*
 * Copies the club, font sizes and graphics folder from the settings into page settings for the
 * lists, and installs three sources on a list producer. Each source calls the settings getter
 * whenever the producer asks, so later changes to the settings show up. A null result gives an
 * empty factor, class 0 or default page settings.
 */
#include "ListSettings.h"

#include "MainSettings.h"
#include "output/ListProducer.h"

namespace shell {

output::PageSettings pageSettings(const MainSettings& settings)
{
    const ClubData club = settings.club();
    output::PageSettings page;
    page.organizer = club.name;
    page.racingArea = club.area;
    page.fontSizes = settings.fontSizes();
    page.abbreviation = club.abbreviation;
    page.street = club.street;
    page.town = club.town;
    page.phone = club.phone;
    page.graphicsFolder = settings.graphicsFolder();
    return page;
}

void useProgramSettings(output::ListProducer& producer, std::function<const MainSettings*()> settings)
{
    producer.seriesRun().setCurrentFactorSource([settings] {
        const MainSettings* s = settings();
        return s ? s->currentFactor() : QString();
    });
    producer.seriesRun().setQualificationClassSource([settings] {
        const MainSettings* s = settings();
        return s ? s->qualificationClass() : 0;
    });
    producer.setPageSettings([settings] {
        const MainSettings* s = settings();
        return s ? pageSettings(*s) : output::PageSettings{};
    });
}

} // namespace shell
