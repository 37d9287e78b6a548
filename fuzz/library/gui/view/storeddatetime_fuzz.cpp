// Feeds arbitrary bytes to the reading of a stored date-time text, as the
// date fields of records arrive from the server. Any text must give a
// date-time or an invalid one, never a crash or a read past its end.

#include <cstddef>
#include <cstdint>
#include <string>

#include <QCoreApplication>
#include <QTranslator>

#include "utils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The format is a catalogue text: the catalogue is installed once, as at
    // start-up.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    static QTranslator catalogue;
    static const bool installed = catalogue.load(QStringLiteral(":build/client_en.qm"))
                                  && QCoreApplication::installTranslator(&catalogue);
    (void)installed;

    const std::string text(reinterpret_cast<const char*>(data), size);
    utils::GetDateTimeFromStringDateTime(text, Qt::UTC);
    utils::GetDateTimeFromStringDateTime(text, Qt::LocalTime);
    return 0;
}
