# Read by ctest after the discovered tests: changing a system colour is
# announced to every top-level window of the wineserver, including those of
# test programs running beside it, so that test runs alone.
set_tests_properties(KnobPaint.SystemColourChangeRendersTheRimAgain PROPERTIES RUN_SERIAL TRUE)
