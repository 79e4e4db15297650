# One place for the warning flags of every target of ours.
set(LUVORA_WARNINGS -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wpedantic)
if(LUVORA_WERROR)
    list(APPEND LUVORA_WARNINGS -Werror)
endif()

function(luvora_warnings target)
    target_compile_options(${target} PRIVATE ${LUVORA_WARNINGS})
endfunction()
