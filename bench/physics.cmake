roadside_bench(bench_physics SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_physics.cpp LIBS platform_vehicle engine_physics)
target_include_directories(bench_physics PRIVATE ${PROJECT_SOURCE_DIR})
