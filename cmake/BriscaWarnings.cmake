# Every target of ours calls brisca_warnings(); third-party headers come in as SYSTEM.
function(brisca_warnings target)
  if(MSVC)
    # /utf-8: the program's literals are UTF-8 in the source.
    target_compile_options(${target} PRIVATE /W4 /permissive- /utf-8 /Zc:__cplusplus
                                             $<$<BOOL:${BRISCA_WERROR}>:/WX>)
    target_compile_definitions(${target} PRIVATE NOMINMAX WIN32_LEAN_AND_MEAN)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(BRISCA_WERROR)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endif()
endfunction()
