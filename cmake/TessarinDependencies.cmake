# Every dependency comes from Debian 12's packages (scripts/install-packages.sh).
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets PrintSupport StateMachine Svg Test LinguistTools)
qt_standard_project_setup()
set(CMAKE_AUTOMOC ON)

find_package(Protobuf 3.21 REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(Boost 1.74 REQUIRED COMPONENTS date_time regex)
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(ACE REQUIRED IMPORTED_TARGET ACE)
pkg_check_modules(HUNSPELL REQUIRED IMPORTED_TARGET hunspell)

if(TESSARIN_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(TESSARIN_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
