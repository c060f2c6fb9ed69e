# Read by ctest after the discovered tests: 1,000 create-paint-free cycles of
# an image key outlast the default limit under a loaded Wine.
set_tests_properties(KeyPaint.CreatePaintFreeLeaksNothing PROPERTIES TIMEOUT 900)
