# Every target of ours calls brisca_warnings(); third-party headers come in as SYSTEM.
function(brisca_warnings target)
  if(MSVC)
    # /utf-8: the program's literals are UTF-8 in the source.
    target_compile_options(${target} PRIVATE /W4 /permissive- /utf-8 /Zc:__cplusplus
                                             $<$<BOOL:${BRISCA_WERROR}>:/WX>)
    target_compile_definitions(${target} PRIVATE NOMINMAX WIN32_LEAN_AND_MEAN)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
       AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      # GCC 12 reports a false -Wrestrict inside std::string's own copies once they are
      # inlined (GCC bug 105329, C++20 with optimisation: char_traits::copy "accessing
      # 9223372036854775810 or more bytes"), so a Release build would fail on code that does
      # nothing wrong. Only that compiler loses the warning.
      target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
    if(BRISCA_WERROR)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endif()
endfunction()
