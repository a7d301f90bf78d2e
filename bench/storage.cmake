roadside_bench(bench_storage SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_storage.cpp LIBS engine_storage game SQLite::SQLite3)
