# The game as a web page (emcmake, from `make web`): build-web/index.html with index.js, index.wasm and
# index.data (the assets folder). SDL2 and SDL2_mixer come from QUARRION_WEB_CACHE, built there from
# Debian's sources by scripts/web-deps.sh, and so does a private include folder holding only glm,
# nlohmann-json and stb, so the system's /usr/include is never on this compiler's path.
set(QUARRION_WEB_CACHE "$ENV{HOME}/.cache/quarrion-web" CACHE PATH "Where scripts/web-deps.sh left SDL2 and the headers")
set(web_prefix ${QUARRION_WEB_CACHE}/prefix)
foreach(needed ${web_prefix}/lib/libSDL2.a ${web_prefix}/lib/libSDL2_mixer.a ${QUARRION_WEB_CACHE}/include/glm)
  if(NOT EXISTS ${needed})
    message(FATAL_ERROR "${needed} is missing: run scripts/web-deps.sh (make web does)")
  endif()
endforeach()

add_library(quarrion_web_platform INTERFACE)
# The coroutine names and the GL header of this toolchain come first, before its own.
target_include_directories(quarrion_web_platform BEFORE INTERFACE ${CMAKE_SOURCE_DIR}/web/include)
target_include_directories(quarrion_web_platform SYSTEM INTERFACE ${QUARRION_WEB_CACHE}/include
    ${QUARRION_WEB_CACHE}/include/stb)
# Not a system folder: the toolchain's own SDL 1 headers are, and they must not be found first.
target_include_directories(quarrion_web_platform INTERFACE ${web_prefix}/include/SDL2)
target_compile_definitions(quarrion_web_platform INTERFACE GLM_ENABLE_EXPERIMENTAL GLM_FORCE_XYZW_ONLY)
target_compile_options(quarrion_web_platform INTERFACE -fexceptions -Wno-deprecated-experimental-coroutine)
target_link_libraries(quarrion_web_platform INTERFACE ${web_prefix}/lib/libSDL2_mixer.a ${web_prefix}/lib/libSDL2.a)
target_link_options(quarrion_web_platform INTERFACE -fexceptions)

set(QUARRION_ENGINE_INCLUDE_DIR ${CMAKE_BINARY_DIR}/engine-include)
file(MAKE_DIRECTORY ${QUARRION_ENGINE_INCLUDE_DIR})
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/engine ${QUARRION_ENGINE_INCLUDE_DIR}/engine SYMBOLIC)
file(GLOB_RECURSE QUARRION_ENGINE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/*.cpp)
# The HTTP game-services client needs sockets and OpenSSL, which a page has not: it signs in locally.
list(REMOVE_ITEM QUARRION_ENGINE_SOURCES ${CMAKE_SOURCE_DIR}/engine/platform/RemoteGameServices.cpp)
set(QUARRION_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(QUARRION_FONT_BOLD /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
# The built-in font's bytes: wasm has no assembler to copy a file in, so they are written out as an array.
list(REMOVE_ITEM QUARRION_ENGINE_SOURCES ${CMAKE_SOURCE_DIR}/engine/ui/BuiltInFont.cpp)
set(web_font_source ${CMAKE_BINARY_DIR}/BuiltInFontBytes.cpp)
if(NOT EXISTS ${web_font_source} OR ${QUARRION_FONT} IS_NEWER_THAN ${web_font_source})
  file(READ ${QUARRION_FONT} font_hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," font_bytes "${font_hex}")
  file(WRITE ${web_font_source} "#include \"engine/ui/BuiltInFont.h\"\n\nnamespace {\n"
      "const unsigned char FontBytes[] = {${font_bytes}};\n}\n\n"
      "std::vector<unsigned char> BuiltInFont::Bytes() { return std::vector<unsigned char>(std::begin(FontBytes), std::end(FontBytes)); }\n")
endif()
list(APPEND QUARRION_ENGINE_SOURCES ${web_font_source})
add_library(quarrion_engine STATIC ${QUARRION_ENGINE_SOURCES})
target_include_directories(quarrion_engine PUBLIC ${QUARRION_ENGINE_INCLUDE_DIR})
target_compile_options(quarrion_engine PRIVATE ${QUARRION_WARNINGS})
target_link_libraries(quarrion_engine PUBLIC quarrion_web_platform)

set(QUARRION_SOURCES)
foreach(dir ${QUARRION_SOURCE_DIRS})
  file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  list(APPEND QUARRION_SOURCES ${dir_sources})
endforeach()
add_library(quarrion_core STATIC ${QUARRION_SOURCES})
target_include_directories(quarrion_core PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(quarrion_core PRIVATE ${QUARRION_WARNINGS})
target_link_libraries(quarrion_core PUBLIC quarrion_engine)

file(GLOB QUARRION_APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/*.cpp)
add_executable(quarrion ${QUARRION_APP_SOURCES})
target_compile_options(quarrion PRIVATE ${QUARRION_WARNINGS})
target_link_libraries(quarrion PRIVATE quarrion_core)

# The read-only assets folder, as beside the desktop executable, packed into index.data at /assets.
set(QUARRION_ASSETS_DIR ${CMAKE_BINARY_DIR}/assets)
file(GLOB_RECURSE QUARRION_ASSETS_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
add_custom_command(
  OUTPUT ${QUARRION_ASSETS_DIR}/.stamp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUARRION_ASSETS_DIR}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets ${QUARRION_ASSETS_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${QUARRION_FONT} ${QUARRION_FONT_BOLD} ${QUARRION_ASSETS_DIR}/fonts/
  COMMAND ${CMAKE_COMMAND} -E touch ${QUARRION_ASSETS_DIR}/.stamp
  DEPENDS ${QUARRION_ASSETS_FILES}
  COMMENT "Copying the read-only assets folder")
add_custom_target(quarrion_assets ALL DEPENDS ${QUARRION_ASSETS_DIR}/.stamp)
add_dependencies(quarrion quarrion_assets)

set_target_properties(quarrion PROPERTIES OUTPUT_NAME index SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
    LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/shell.html;${CMAKE_SOURCE_DIR}/web/page.js;${QUARRION_ASSETS_DIR}/.stamp")
target_link_options(quarrion PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -sMINIFY_HTML=0 -lidbfs.js -sEXPORTED_FUNCTIONS=_main,_malloc,_free
    # SDL's audio calls these page functions, which only its emscripten port would otherwise bring.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-functions.json
    "SHELL:--preload-file ${QUARRION_ASSETS_DIR}@/assets"
    "SHELL:--exclude-file ${QUARRION_ASSETS_DIR}/.stamp"
    "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/page.js")
