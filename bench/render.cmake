roadside_bench(bench_render SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_render.cpp LIBS engine_render roadside_demo)
target_include_directories(bench_render PRIVATE ${PROJECT_SOURCE_DIR})
