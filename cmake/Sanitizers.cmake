# HOOKHAMMER_SANITIZE=address,undefined builds everything with those sanitizers. Undefined
# behaviour stops the program at the first report (no recovery), so a test cannot pass over one.
set(HOOKHAMMER_SANITIZE "" CACHE STRING "Sanitizers to build with, e.g. address,undefined")

if(HOOKHAMMER_SANITIZE)
    set(sanitize_flags -fsanitize=${HOOKHAMMER_SANITIZE} -fno-omit-frame-pointer)
    if(HOOKHAMMER_SANITIZE MATCHES "undefined")
        list(APPEND sanitize_flags -fno-sanitize-recover=undefined)
    endif()
    add_compile_options(${sanitize_flags})
    # The instrumentation makes g++ 12 see uninitialised reads in the standard library that are
    # not there (std::regex's states, pulled in by cpp-httplib); the normal build keeps the warning.
    add_compile_options(-Wno-maybe-uninitialized)
    add_link_options(${sanitize_flags})
endif()
