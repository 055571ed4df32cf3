# The browser build's view of the third-party libraries: the same target names the native build
# gets from find_package and pkg-config, made from the libraries scripts/web-libs.sh built with
# Emscripten (MG_WEB_PREFIX) and the header-only ones of Debian's packages. Host headers are never
# put on the path whole: only the folders of the header-only libraries, copied into the build.
set(MG_WEB_PREFIX "" CACHE PATH "Where scripts/web-libs.sh installed the libraries built for the browser")
if(NOT EXISTS "${MG_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "MG_WEB_PREFIX (${MG_WEB_PREFIX}) holds no libraries built for the browser: run scripts/web.sh")
endif()

set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
foreach(dir nlohmann glm CLI)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: scripts/setup.sh installs it")
  endif()
  file(COPY /usr/include/${dir} DESTINATION ${host_headers})
endforeach()

function(mg_web_target name)
  cmake_parse_arguments(A "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${A_INCLUDES}"
                                           INTERFACE_LINK_LIBRARIES "${A_LIBS}" INTERFACE_COMPILE_OPTIONS "${A_OPTIONS}")
endfunction()

set(P ${MG_WEB_PREFIX})
# The compatibility headers (coroutine, charconv, epoxy/gl.h) come before everything else.
mg_web_target(mg::web_compat INCLUDES ${PROJECT_SOURCE_DIR}/web/compat OPTIONS -Wno-deprecated-experimental-coroutine)
mg_web_target(nlohmann_json::nlohmann_json INCLUDES ${host_headers})
mg_web_target(glm::glm INCLUDES ${host_headers})
mg_web_target(CLI11::CLI11 INCLUDES ${host_headers})
mg_web_target(SQLite::SQLite3 INCLUDES ${P}/include LIBS ${P}/lib/libsqlite3.a)
mg_web_target(ZLIB::ZLIB INCLUDES ${P}/include LIBS ${P}/lib/libz.a)
mg_web_target(box2d::box2d INCLUDES ${P}/include LIBS ${P}/lib/libbox2d.a)
mg_web_target(PkgConfig::BULLET INCLUDES ${P}/include/bullet
              LIBS ${P}/lib/libBulletDynamics.a ${P}/lib/libBulletCollision.a ${P}/lib/libLinearMath.a)
# emcc's own include/SDL holds SDL 1 headers: SDL2's folder goes first.
mg_web_target(PkgConfig::SDL INCLUDES ${P}/include/SDL2 ${P}/include
              LIBS ${P}/lib/libSDL2_ttf.a ${P}/lib/libfreetype.a ${P}/lib/libSDL2_mixer.a ${P}/lib/libSDL2.a ${P}/lib/libz.a)
mg_web_target(PkgConfig::EPOXY)
# The browser has no curl, OpenSSL or threads here: fetch stands in for curl (the *_web.cpp files).
mg_web_target(CURL::libcurl)
mg_web_target(OpenSSL::SSL)
mg_web_target(OpenSSL::Crypto)
mg_web_target(Threads::Threads)

# Native-only sources leave the libraries; the web ones (*_web.cpp) take their place.
set(MG_EXCLUDE_SOURCES "/(curl_transfer|http_request|http_client_curl|storage_sync|frame_loop|host|window_open|system_browser)\\.cpp$")
