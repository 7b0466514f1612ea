# Compiles the program file's version block with the Windows resource compiler and checks that the
# compiled block carries the product's names and versions.
file(REMOVE "${OUT}")
# The host C preprocessor serves: the script includes no Windows headers.
execute_process(COMMAND "${WINDRES}" --preprocessor=cpp -i "${RC}" -o "${OUT}" -O coff
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the resource compiler refused the version block: ${errors}")
endif()
file(READ "${OUT}" compiled HEX)

# Version resources hold their texts in UTF-16LE.
function(expect_text text)
  string(HEX "${text}" ascii)
  string(REGEX REPLACE "(..)" "\\100" utf16 "${ascii}")
  string(FIND "${compiled}" "${utf16}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the version block lacks \"${text}\"")
  endif()
endfunction()

foreach(pair "CompanyName=VELTRANO" "ProductName=VELTRANO" "FileDescription=VELTRANO Secure Game Client"
             "FileVersion=0.1.8.0" "ProductVersion=0.1.8")
  string(REPLACE "=" ";" parts "${pair}")
  list(GET parts 0 key)
  list(GET parts 1 value)
  expect_text("${key}")
  expect_text("${value}")
endforeach()

# The fixed part: signature, structure version, file version 0.1.8.0 and product version 0.1.8.0.
string(FIND "${compiled}" "bd04effe0000010001000000000008000100000000000800" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the fixed version numbers are not 0.1.8.0")
endif()
