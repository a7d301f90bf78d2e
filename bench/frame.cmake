roadside_bench(bench_frame SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_frame.cpp ${CMAKE_CURRENT_LIST_DIR}/AllocationCount.cpp ${CMAKE_CURRENT_LIST_DIR}/SyscallCount.cpp LIBS roadside_runtime CLI11::CLI11)
target_include_directories(bench_frame PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(bench_frame PRIVATE ROADSIDE_BUILD_SETTINGS="${PROJECT_SOURCE_DIR}/content/build_settings.toml")
# A short run catches a broken script or harness; the figures come from full runs by hand.
add_test(NAME bench_frame_smoke COMMAND bench_frame --device null --frames 120)
set_tests_properties(bench_frame_smoke PROPERTIES LABELS smoke)
# The scene without its static props driven past the first relocation (2400 frames get there),
# where the road's dressing would be redrawn.
add_test(NAME bench_frame_no_static_props_smoke COMMAND bench_frame --device null --no-static-props --frames 2400)
set_tests_properties(bench_frame_no_static_props_smoke PROPERTIES LABELS smoke PASS_REGULAR_EXPRESSION "relocations [1-9]")
