# Every dependency comes from Debian 12's packages (scripts/install-packages.sh).
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets PrintSupport StateMachine Svg Test LinguistTools)
qt_standard_project_setup()
set(CMAKE_AUTOMOC ON)

# Every shared library costs the client's start-up its loading and symbol
# binding before main() runs, and the dynamic ones below were most of what
# kept its console from appearing as fast as a bare Qt program's window. Debian
# ships them also as position-independent archives, so they link into our
# executables instead. All our libraries are archives, so each program holds
# one copy of each; none of the shared libraries a program loads (Qt, ACE and
# their plug-ins) brings a second one. ACE ships no archive and stays shared.
# libcrypto is linked in as well: loading and binding the shared one cost
# start-up 0.85 ms before main(), more than anything the client does before
# its console paints, and the client only ever hands it bytes it framed itself
# (AES-GCM, RSA with its own two keys, digests, random bytes), never
# certificates or TLS. Its security updates then come with the next build
# against Debian's libssl-dev, as those of protobuf and Boost already do.
option(TESSARIN_STATIC_DEPENDENCIES "Link protobuf, Boost, Hunspell and libcrypto from their static archives" ON)

find_package(Threads REQUIRED)
# A build folder configured before with the other choice still holds the
# libraries found then, and the find modules would take them again.
if(TESSARIN_STATIC_DEPENDENCIES)
  set(_tessarin_other_kind "\\.so[.0-9]*$")
else()
  set(_tessarin_other_kind "\\.a$")
endif()
foreach(_tessarin_found Protobuf_LIBRARY Protobuf_LIBRARY_RELEASE Protobuf_LIBRARY_DEBUG Protobuf_LITE_LIBRARY
    Protobuf_LITE_LIBRARY_RELEASE Protobuf_LITE_LIBRARY_DEBUG Protobuf_PROTOC_LIBRARY Protobuf_PROTOC_LIBRARY_RELEASE
    Protobuf_PROTOC_LIBRARY_DEBUG OPENSSL_CRYPTO_LIBRARY OPENSSL_SSL_LIBRARY)
  if(DEFINED CACHE{${_tessarin_found}} AND "$CACHE{${_tessarin_found}}" MATCHES "${_tessarin_other_kind}")
    unset(${_tessarin_found} CACHE)
  endif()
endforeach()
if(TESSARIN_STATIC_DEPENDENCIES)
  set(Protobuf_USE_STATIC_LIBS ON)
  set(Boost_USE_STATIC_LIBS ON)
  set(OPENSSL_USE_STATIC_LIBS ON)
endif()
find_package(Protobuf 3.21 REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(Boost 1.74 REQUIRED COMPONENTS date_time regex)
find_package(PkgConfig REQUIRED)
pkg_check_modules(ACE REQUIRED IMPORTED_TARGET ACE)
pkg_check_modules(HUNSPELL REQUIRED IMPORTED_TARGET hunspell)

if(TESSARIN_STATIC_DEPENDENCIES)
  # The archive's own needs, which the shared library carried itself.
  find_package(ZLIB REQUIRED)
  set_property(TARGET protobuf::libprotobuf APPEND PROPERTY INTERFACE_LINK_LIBRARIES ZLIB::ZLIB Threads::Threads)
  find_library(TESSARIN_HUNSPELL_ARCHIVE NAMES libhunspell-1.7.a libhunspell.a HINTS ${HUNSPELL_LIBRARY_DIRS}
    REQUIRED NO_CACHE)
  set_property(TARGET PkgConfig::HUNSPELL PROPERTY INTERFACE_LINK_LIBRARIES ${TESSARIN_HUNSPELL_ARCHIVE})
endif()

if(TESSARIN_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(TESSARIN_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
