#include <QApplication>
#include <QTranslator>

#include <cstdio>

#include "recordmetatypes.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TessarinClient"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    QApplication::setOrganizationName(QStringLiteral("Quillmoor Inc"));

    QTranslator catalogue;
    if (catalogue.load(QStringLiteral(":build/client_en.qm"))) {
        QApplication::installTranslator(&catalogue);
    }
    brel::data::RegisterRecordMetaTypes();

    // Only the records and the resources exist so far; say so rather than
    // open an empty window.
    std::fprintf(stderr,
                 "Tessarin Client %s: the wire records and the text catalogue are built; "
                 "the windows are not yet.\n",
                 qPrintable(QApplication::applicationVersion()));
    return catalogue.isEmpty() ? 1 : 0;
}
