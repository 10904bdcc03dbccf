# Every target of ours calls brisca_warnings(); third-party headers come in as SYSTEM.
function(brisca_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(BRISCA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
