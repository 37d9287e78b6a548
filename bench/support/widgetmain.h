#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>

#include "recordmetatypes.h"

namespace benchsupport {

// The main of a benchmark of widgets: an offscreen application with the
// record types registered, made before any benchmark runs.
inline int RunWidgetBenchmarks(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    brel::data::RegisterRecordMetaTypes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchsupport
