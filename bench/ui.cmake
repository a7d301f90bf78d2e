roadside_bench(bench_ui SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_ui.cpp ${CMAKE_CURRENT_LIST_DIR}/AllocationCount.cpp LIBS roadside_runtime)
target_include_directories(bench_ui PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(bench_ui PRIVATE ROADSIDE_BUILD_SETTINGS="${PROJECT_SOURCE_DIR}/content/build_settings.toml")
roadside_copy_icons(${CMAKE_CURRENT_BINARY_DIR})
