# Each deliverable holds its own copy of the shared units, compiled with the
# deliverable's definitions. zo_library(<base> SOURCES ... DEPS ... SYSLIBS ...)
# makes one static library per variant: <base>_testbench, <base>_rotoknob, <base>_ovalkey.
# DEPS are other zo libraries (linked in the same variant); SYSLIBS are plain libraries.

set(ZO_VARIANTS testbench rotoknob ovalkey)
set(ZO_DEFS_testbench ZO_TESTBENCH)
set(ZO_DEFS_rotoknob  ZO_PLUGIN ZO_ROTOKNOB)
set(ZO_DEFS_ovalkey   ZO_PLUGIN ZO_OVALKEY)

function(zo_library base)
    cmake_parse_arguments(A "" "" "SOURCES;DEPS;SYSLIBS;VARIANTS" ${ARGN})
    if(NOT A_VARIANTS)
        set(A_VARIANTS ${ZO_VARIANTS})
    endif()
    if(NOT A_SOURCES)
        # A unit folder with nothing in it yet: an interface library keeps the links valid.
        foreach(v ${A_VARIANTS})
            add_library(${base}_${v} INTERFACE)
            target_compile_definitions(${base}_${v} INTERFACE ${ZO_DEFS_${v}})
            target_include_directories(${base}_${v} INTERFACE ${PROJECT_SOURCE_DIR})
        endforeach()
        return()
    endif()
    foreach(v ${A_VARIANTS})
        add_library(${base}_${v} STATIC ${A_SOURCES})
        target_compile_definitions(${base}_${v} PUBLIC ${ZO_DEFS_${v}})
        target_include_directories(${base}_${v} PUBLIC ${PROJECT_SOURCE_DIR})
        foreach(d ${A_DEPS})
            target_link_libraries(${base}_${v} PUBLIC ${d}_${v})
        endforeach()
        target_link_libraries(${base}_${v} PUBLIC ${A_SYSLIBS})
    endforeach()
endfunction()
