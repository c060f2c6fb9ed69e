# Read by ctest after the discovered tests: ten thousand list rows with their
# swatches take about a minute under Wine.
set_tests_properties(Degenerate.ColourListOfTenThousandLinesWithAndWithoutEquals PROPERTIES TIMEOUT 600)
