# The folder names the run checks give the clone's folder (and so its build
# folder) and the workshop's program folder: any a workshop may choose. Brackets,
# "*" and "?" are what a file pattern reads as wildcards (the pattern
# "Officina [Rossi]" finds "Officina R", never itself); ";" is what splits a
# CMake list, and a lone bracket is what keeps a list from splitting; a blank
# that ends a name is what cmake drops from the end of a -D value; "$", quotes
# and a line break are what a shell or CMake could read as their own.
#
# A row writes "<semicolon>", "<open>", "<close>" and "<backslash>" where a CMake
# list would not keep ";", "[", "]" or "\" as they are; folder_name() gives the
# name itself.
set(folder_names
    "Officina"
    "Officina [Rossi]"
    "Off*ci?a"
    "<close> Rossi <open>"
    " Città dell'Officina "
    "`x` \$HOME (y) & 'z'")

# Names that only the program folder is given: no clone can be in a folder whose
# path holds a backslash, ";", a double quote, "${", a line break or a bracket
# without its pair, which CMake and make cannot build in
# (scripts/check_source_folder.sh refuses it), so neither can its build folder.
set(program_folder_names
    "Officina <backslash> Rossi"
    "Rossi<backslash>"
    "Officina <open>vecchia"
    "Rossi<semicolon>Bianchi"
    "a<semicolon><open>b"
    "\$HOME \${PWD} \"Rossi\" `x` \$(y) 'z'"
    "due\nrighe")

# The folder name that `row` of folder_names or program_folder_names writes.
function(folder_name row out)
  string(REPLACE "<semicolon>" ";" name "${row}")
  string(REPLACE "<open>" "[" name "${name}")
  string(REPLACE "<close>" "]" name "${name}")
  string(REPLACE "<backslash>" "\\" name "${name}")
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

# Everything under `dir`, hidden files and folders included: one line a file or
# folder, its type (f, d, l) and its path below `dir`, sorted.
function(contents dir out)
  execute_process(COMMAND find "${dir}" -mindepth 1 -printf "%y %P\n" COMMAND env LC_ALL=C sort
                  RESULTS_VARIABLE rc OUTPUT_VARIABLE found)
  if(NOT rc STREQUAL "0;0")
    message(FATAL_ERROR "cannot list ${dir}")
  endif()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()
