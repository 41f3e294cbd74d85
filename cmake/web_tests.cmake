# The browser build's test pages (included by CMakeLists.txt when compiling to WebAssembly). Each is
# a module that a page of web/'s test scripts loads in a real browser; it leaves its results on the
# page for the script to read.

# The saved progress: the preference store and the data folder's files in the page's storage, read
# back after a reload (web/storage-test.mjs).
add_executable(web_storage_test web/pages/storage_page.cpp)
pasturine_warnings(web_storage_test)
target_link_libraries(web_storage_test PRIVATE pasturine_platform)
target_link_options(web_storage_test PRIVATE -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1)
