#pragma once

#include <functional>

class QApplication;

// The whole life of the client: signal handling, the one-time set-up, the
// bus with the console, the event loop and the shut-down; the result is the
// program's exit code. The entry point is nothing but this call.
//
// `started`, when given, is called once with the application object as soon
// as it exists, before anything is shown: the start-up benchmark watches the
// real start-up through it.
int RunClient(int& argc, char* argv[], const std::function<void(QApplication&)>& started = {});
