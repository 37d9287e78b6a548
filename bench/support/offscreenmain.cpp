// The entry point of the benchmarks that measure widgets: an offscreen
// application, with the text catalogue the windows' titles come from and
// the record types the panes carry, made before any benchmark runs.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTranslator>

#include "recordmetatypes.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTranslator catalogue;
    if (catalogue.load(QStringLiteral(":build/client_en.qm")))
        QCoreApplication::installTranslator(&catalogue);
    brel::data::RegisterRecordMetaTypes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
