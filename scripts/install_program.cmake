# Puts a built program into the workshop's program folder DST: the program files
# of BUILD (the program, its sound player, its manual) replace the older ones,
# and what a new installation ships (DATA) is copied only where DST lacks it.
# The archives and settings already in DST are never written, moved or removed.
#
#   cmake -DBUILD=build -DDATA=data -DDST=/home/officina/Kavelto -P install_program.cmake
#
# A relative DST is taken from the folder this command runs in. A path that
# ends in a blank is given between single quotes (-DDST='/srv/officina '), which
# cmake takes off: it drops the blanks that end a -D value otherwise. With
# -DCHECK_ONLY=ON the command only says whether DST can be the program folder
# (the run command asks before it spends minutes on the build).
#
# Every path is taken as it is, whatever its folders' names hold (brackets, "*",
# "?", ";", blanks, quotes, "$", a backslash): no path is read as a file pattern
# (folders are listed by find, from the folder itself), none goes into a CMake
# list (a ";" would split it, a lone bracket join it to the next), and none
# goes through CMake's own path commands, which read a backslash as a separator.
#
# The program folder lies outside the source folder (the one holding this
# script's folder) and outside BUILD: their clean-up (`git clean -xdf`, `rm -rf
# build`) would delete the workshop's archives. Both are compared by their real
# paths, the links of the part of DST that exists resolved, so that a link
# reaching either is refused before the folder is made, not only once it exists.
#
# Earlier versions kept the archives in the build folder itself. When DST is
# new, the archives, settings, password file, logo, attachments and the files the
# program wrote there are copied into it first (copied, not moved: the build
# folder keeps its own). DST is new when it does not exist, and also when it
# exists with no archive and no settings file in it (a folder an administrator
# made for the workshop, or one the program was put into but never used): the
# files of the earlier version then replace those of the same name there (at most
# the shipped password file and logo, which data/ keeps).
#
# That copy is made whole or not at all, and with it the rest of the install:
# the program files and the shipped ones go with the earlier files. A new
# program folder is filled beside its place under a temporary name and renamed
# into place only once everything is in it. An existing one, whose parent may
# not be writable (/srv), gets everything in a hidden folder of its own
# (.archivi.copia), renamed .archivi.pronti once whole; only then are its files
# moved in, each by a rename. A copy that fails half way (a full disk, on an
# archive as on the program file) is removed and leaves the program folder as
# it was: were part of it left, the next run would take it for the workshop's,
# add the shipped first-access password file and start the program on the few
# archives that got there, and the earlier ones would never be copied again. A
# run cut off while it moved the files in finds .archivi.pronti and ends the move.
#
# One install at a time works in a program folder: this installer holds the
# folder's lock (scripts/lock.sh) however it is started, the run command, the
# test command's checks or a call as above. One started while another install
# works there says so and waits for it to end. The lock is held on the folder
# that holds the program folder, by its real path: one lock for the folder
# however its path is written, for every user.
#
# Failures are told in Italian, with their cause.
foreach(var BUILD DATA DST)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "install_program.cmake: ${var} non indicato")
  endif()
endforeach()

# The tools' messages in one language, whose causes are then told in Italian.
set(ENV{LC_ALL} C.UTF-8)

# The folder being filled by a copy; removed on failure.
set(stage "")

# What the tools say of a failure, told in Italian.
set(known_causes
    "No space left on device|il disco è pieno"
    "Disk quota exceeded|è esaurito lo spazio su disco concesso all'utente"
    "File too large|<limit>"
    "SIGXFSZ|<limit>"
    "Permission denied|permesso negato: l'utente non può scrivere o leggere una cartella o un file"
    "Operation not permitted|operazione non permessa dal sistema"
    "Read-only file system|il disco è in sola lettura"
    "Not a directory|al posto di una cartella c'è un file"
    "Is a directory|al posto di un file c'è una cartella"
    "Directory not empty|una cartella da sostituire non è vuota"
    "File exists|esiste già un file con lo stesso nome"
    "No such file or directory|un file o una cartella non esiste (un disco tolto?)"
    "Input/output error|errore di lettura o scrittura del disco"
    "Too many levels of symbolic links|i collegamenti del percorso rimandano l'uno all'altro senza fine"
    "File name too long|un nome di file o di cartella è troppo lungo")

# The advice on the disk that failures give, left out when a file size limit
# is the cause: the disk is not what stopped the copy then.
set(causes "Controllare che la cartella che la contiene esista e sia scrivibile e che il disco non sia pieno.")
set(disk_full "Controllare che il disco non sia pieno, poi avviare di nuovo.")

function(fail text detail)
  if(NOT stage STREQUAL "")
    execute_process(COMMAND rm -rf -- "${stage}" RESULT_VARIABLE ignored)
  endif()
  string(STRIP "${detail}" detail)
  if(NOT detail STREQUAL "")
    # The cause is looked for with blanks and line breaks taken as one blank: a
    # message that a cmake run under this one gave comes laid out again, its
    # lines broken at any blank (a long path makes "No" end one line and "space
    # left on device" start the next).
    string(REGEX REPLACE "[ \t\n]+" " " flat "${detail}")
    set(said "")
    foreach(pair ${known_causes})
      string(FIND "${pair}" "|" bar)
      string(SUBSTRING "${pair}" 0 ${bar} english)
      math(EXPR bar "${bar} + 1")
      string(SUBSTRING "${pair}" ${bar} -1 italian)
      string(FIND "${flat}" "${english}" at)
      if(at GREATER_EQUAL 0)
        list(APPEND said "${italian}")
      endif()
    endforeach()
    if(said)
      list(REMOVE_DUPLICATES said)
      list(FIND said "<limit>" over)
      if(over GREATER_EQUAL 0)
        # A file over the size limit set for this user (ulimit -f): the limit
        # is named with its value, and how to lift it; the disk, when it is
        # the one cause, is not what to look at.
        execute_process(COMMAND bash -c "ulimit -f" OUTPUT_VARIABLE blocks OUTPUT_STRIP_TRAILING_WHITESPACE
                        ERROR_QUIET)
        if(blocks MATCHES "^[0-9]+$")
          string(CONCAT limit "un file ha superato la dimensione massima che questo utente può scrivere: il "
                 "limite impostato con ulimit -f, ora di ${blocks} blocchi da 1024 byte. Togliere il limite (nel "
                 "terminale: ulimit -f unlimited, poi avviare di nuovo da quel terminale); se lo fissa "
                 "l'amministratore (in /etc/security/limits.conf), chiedergli di toglierlo")
        else()
          set(limit "un file supera la dimensione massima consentita dal sistema")
        endif()
        list(LENGTH said causes_found)
        if(causes_found EQUAL 1)
          string(REPLACE " ${causes}" "" text "${text}")
          string(REPLACE " ${disk_full}" "" text "${text}")
        endif()
      endif()
      list(JOIN said "; " said)
      string(REPLACE "<limit>" "${limit}" said "${said}")
      set(text "${text}\nCausa: ${said}.")
    else()
      set(text "${text}\nCausa indicata dal sistema: ${detail}")
    endif()
  endif()
  message(FATAL_ERROR "${text}")
endfunction()

# After a command run with RESULT_VARIABLE rc and its output in `said`: on
# failure says `text` and ends. A command is always run by execute_process
# itself, each path an argument of its own: a path passed through a CMake list
# would be split at a ";" of a folder's name.
function(check text rc said)
  if(NOT rc EQUAL 0)
    if(said STREQUAL "")
      set(said "${rc}")  # a program ended by a signal says nothing: its end is named
    endif()
    fail("${text}" "${said}")
  endif()
endfunction()

# The output of a command that prints one path, without the line end it adds.
function(path_printed output out)
  string(LENGTH "${output}" length)
  if(length GREATER 0)
    math(EXPR length "${length} - 1")
    string(SUBSTRING "${output}" 0 ${length} output)
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

# `path` made absolute from the folder this command runs in, "." and ".."
# taken off, its links kept. (CMake's own path commands would also read a
# backslash of a folder's name as a separator.)
function(absolute path out)
  execute_process(COMMAND realpath -m -s -- "${path}" RESULT_VARIABLE rc OUTPUT_VARIABLE printed
                  ERROR_VARIABLE err)
  check("Percorso non valido: ${path}" "${rc}" "${err}")
  path_printed("${printed}" printed)
  set(${out} "${printed}" PARENT_SCOPE)
endfunction()

# The folder that holds `path`, an absolute path; "/" for "/".
function(parent_of path out)
  if(path MATCHES "^(.*[^/])/+[^/]*$")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "/" PARENT_SCOPE)
  endif()
endfunction()

# The names in the folder `dir` that pass find's tests given after `out` (all
# without tests), each followed by a "/", into `out`. The folder is find's
# starting point, taken as it is, never read as a file pattern: the brackets,
# "*" and "?" that a folder's name may hold would make file(GLOB) find other
# folders, or none. The names stay one text, kept apart by the "/" that no name
# holds: as a CMake list, a ";" would split a name and a lone bracket join two.
function(names_in dir out)
  set(tests "")
  if(ARGN)
    set(tests "(" ${ARGN} ")")
  endif()
  execute_process(COMMAND find -H "${dir}" -mindepth 1 -maxdepth 1 ${tests} -printf "%f/"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE names ERROR_VARIABLE err)
  check("Impossibile leggere la cartella ${dir}." "${rc}" "${err}")
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# Takes the first of the names in the variable named `names_var` (as names_in
# gives them) into the variable named `name_var`.
function(take_name names_var name_var)
  string(FIND "${${names_var}}" "/" end)
  string(SUBSTRING "${${names_var}}" 0 ${end} first)
  math(EXPR end "${end} + 1")
  string(SUBSTRING "${${names_var}}" ${end} -1 rest)
  set(${name_var} "${first}" PARENT_SCOPE)
  set(${names_var} "${rest}" PARENT_SCOPE)
endfunction()

absolute("${DST}" DST)
absolute("${BUILD}" BUILD)
absolute("${DATA}" DATA)
absolute("${CMAKE_CURRENT_LIST_DIR}/.." sources)

# The real path of `path`, its links resolved as far as it exists: the part not
# made yet is taken as written below the real path of the part that exists.
function(real_path path out)
  execute_process(COMMAND realpath -m -- "${path}" RESULT_VARIABLE rc OUTPUT_VARIABLE real ERROR_QUIET)
  path_printed("${real}" real)
  if(NOT rc EQUAL 0 OR real STREQUAL "")
    set(real "${path}")  # a loop of links: the folder cannot be made there anyway
  endif()
  set(${out} "${real}" PARENT_SCOPE)
endfunction()

# True in `out` when `path` is `folder` or lies inside it.
function(lies_in path folder out)
  string(FIND "${path}/" "${folder}/" at)
  if(at EQUAL 0)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# find's test of the archives and settings, those that say that a workshop used
# the program in a folder: the registries (.pro), the invoices (.sdi), the work
# cards and the schedule of each year (.lav, .sca), their journals (.jrn);
# settings (.ini). The build itself puts the shipped files beside the program,
# and the run command puts them into the program folder: they say nothing of the kind.
set(archive_tests ! -type d "(" -name "*.pro" -o -name "*.sdi" -o -name "*.lav" -o -name "*.sca" -o -name "*.jrn"
                  -o -name "*.ini" ")")

# The archives and settings in `dir` (names_in), none when it is no folder.
# (A folder is tested with "/." after it: CMake takes off a backslash that ends
# a path as it does a "/".)
function(archives_in dir out)
  set(found "")
  if(IS_DIRECTORY "${dir}/.")
    names_in("${dir}" found ${archive_tests})
  endif()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

real_path("${DST}" dst_real)
real_path("${BUILD}" build_real)
real_path("${sources}" sources_real)

# The user's name, for the administrator's commands the messages give.
execute_process(COMMAND id -un RESULT_VARIABLE rc OUTPUT_VARIABLE user ERROR_QUIET)
string(STRIP "${user}" user)
if(NOT rc EQUAL 0 OR user STREQUAL "")
  set(user "<utente>")
endif()

# `path` as the shell takes it back, between single quotes, into `out`.
function(shell_quoted path out)
  string(REPLACE "'" "'\\''" path "${path}")
  set(${out} "'${path}'" PARENT_SCOPE)
endfunction()

# What an administrator types to make a program folder the user can write.
string(CONCAT example_folder "per esempio KAVELTO_HOME=/srv/officina (una cartella che un amministratore crea e "
       "assegna all'utente con i comandi sudo mkdir -p /srv/officina e sudo chown ${user} /srv/officina)")

# The build folder holds no data: it is deleted and made again at will.
lies_in("${dst_real}" "${build_real}" inside)
if(inside)
  message(FATAL_ERROR "La cartella del programma ${DST} non può stare nella cartella di compilazione "
                      "${BUILD}: cancellando quella cartella si perderebbero gli archivi dell'officina. "
                      "Indicare un'altra cartella con KAVELTO_HOME.")
endif()

# Nor does the source folder: its clean-up deletes every file git does not know.
lies_in("${dst_real}" "${sources_real}" inside)
if(inside)
  if(dst_real STREQUAL sources_real)
    set(text "La cartella del programma ${DST} è la cartella dei sorgenti del programma")
  else()
    set(text "La cartella del programma ${DST} sta nella cartella dei sorgenti del programma ${sources}")
  endif()
  string(APPEND text ": la pulizia dei sorgenti (git clean -xdf) cancellerebbe gli archivi dell'officina. "
         "Indicare con KAVELTO_HOME una cartella fuori da ${sources}, ${example_folder}")
  if(NOT "$ENV{HOME}" STREQUAL "")
    real_path("$ENV{HOME}/Kavelto" home_real)
    lies_in("${home_real}" "${sources_real}" home_inside)
    lies_in("${home_real}" "${build_real}" home_in_build)
    if(NOT home_inside AND NOT home_in_build)
      string(APPEND text ", oppure non indicarla: la cartella del programma è allora $ENV{HOME}/Kavelto")
    endif()
  endif()
  string(APPEND text ".")
  archives_in("${DST}" present)
  if(NOT present STREQUAL "")
    string(APPEND text " La cartella ${DST} contiene già archivi dell'officina: spostarla prima fuori da "
           "${sources}, poi indicarla con KAVELTO_HOME.")
  endif()
  message(FATAL_ERROR "${text}")
endif()

# Only this user and root are trusted with the program folder. Whoever owns a
# link on its path chooses where the program and the archives go; whoever can
# write the folder can change the program, the archives and the first-access
# password file in it; whoever can write the folder that holds it can put a
# folder or a link of their own in its place, before a run or after it, unless
# that folder's sticky bit keeps each user to their own names (as in /tmp). A
# folder of the path not made yet will be made in the nearest one that is,
# which is held to the same rules. All of it is checked on the disk, each link
# followed as the system follows it, before anything is written.
#
# One shell looks at the disk for all the checks that follow (it runs before
# every build and install). It prints fields (take_field): "link", the link,
# where it leads and its owner's user id, for the first link of another user on
# the path; otherwise "walked", then where the walk got (its links resolved: the
# program folder itself when it exists, else the nearest folder of its path
# that does), "whole" or "part" to tell which, the owner, group and permissions
# of that folder and of the one that holds it ("-" for what is no folder), this
# user's id; then, for the path as written, the nearest part of it that exists
# (the "probe"), what it is ("folder", "link" for a link that leads nowhere,
# "fifo", "socket", "device", "file"), where such a link leads, and "yes" or
# "no": whether the user may use it (read, write and enter the program folder;
# write and enter the folder it is made in). A folder the user cannot list
# (left to root by a `sudo` run, mode 0700) is there all the same: CMake's
# EXISTS would take it for missing.
execute_process(COMMAND bash -c [=[
export LC_ALL=C  # lengths in bytes
field() { printf '%s %s' "${#1}" "$1"; }
dst="$1" rest="$1" reached="" whole=whole hops=0
while :; do
  while [ "${rest#/}" != "$rest" ]; do rest="${rest#/}"; done
  [ -n "$rest" ] || break
  name="${rest%%/*}"
  if [ "$name" = "$rest" ]; then rest=""; else rest="${rest#*/}"; fi
  case "$name" in
    .) continue ;;
    ..) reached="${reached%/*}"; continue ;;
  esac
  next="$reached/$name"
  if [ -L "$next" ]; then
    hops=$((hops + 1))
    # Links that lead to each other: the folder cannot be made there, as
    # making it says.
    if [ "$hops" -gt 40 ]; then whole=part; break; fi
    owner="$(stat -c %u -- "$next")" || exit 1
    target="$(readlink -- "$next" && echo x)" || exit 1
    target="${target%$'\n'x}"
    if [ "$owner" != "$EUID" ] && [ "$owner" != 0 ]; then
      field link; field "$next"; field "$target"; field "$owner"
      exit 0
    fi
    case "$target" in /*) reached="" ;; esac
    rest="$target/$rest"
    continue
  fi
  if [ ! -e "$next" ]; then whole=part; break; fi
  reached="$next"
done
holder="${reached%/*}"
if [ -z "$reached" ]; then reached=/; fi
if [ -z "$holder" ]; then holder=/; fi
field walked; field "$reached"; field "$whole"
if [ -d "$reached" ]; then
  stated="$(stat -L -c '%u %g %a' -- "$reached" "$holder" && echo x)" || exit 1
  stated="${stated%$'\n'x}"
  field "${stated%%$'\n'*}"; field "${stated#*$'\n'}"
else
  field -; field -
fi
field "$EUID"
probe="$dst" kind="" target=""
while [ ! -e "$probe" ]; do
  if [ -L "$probe" ]; then
    kind=link
    target="$(readlink -- "$probe" && echo x)" || exit 1
    target="${target%$'\n'x}"
    break
  fi
  up="${probe%/*}"
  if [ -z "$up" ]; then up=/; fi
  if [ "$up" = "$probe" ]; then break; fi
  probe="$up"
done
if [ -n "$kind" ]; then :
elif [ -d "$probe" ]; then kind=folder
elif [ -p "$probe" ]; then kind=fifo
elif [ -S "$probe" ]; then kind=socket
elif [ -b "$probe" ] || [ -c "$probe" ]; then kind=device
else kind=file
fi
usable=no
if [ "$probe" = "$dst" ]; then
  if [ -r "$probe" ] && [ -w "$probe" ] && [ -x "$probe" ]; then usable=yes; fi
elif [ -w "$probe" ] && [ -x "$probe" ]; then
  usable=yes
fi
field "$probe"; field "$kind"; field "$target"; field "$usable"
]=] kavelto-check "${DST}" RESULT_VARIABLE rc OUTPUT_VARIABLE walked ERROR_VARIABLE err)
check("Impossibile leggere il percorso della cartella del programma ${DST}." "${rc}" "${err}")

# Takes the first field of the variable named `fields_var` (as the shell above
# prints them: the field's length in bytes, a blank, the field) into the
# variable named `field_var`. (Lengths keep apart fields that may hold any
# character a folder's name can, line breaks included.)
function(take_field fields_var field_var)
  if(NOT "${${fields_var}}" MATCHES "^([0-9]+) ")
    message(FATAL_ERROR "Impossibile leggere il percorso della cartella del programma ${DST}.")
  endif()
  string(LENGTH "${CMAKE_MATCH_0}" skip)
  string(SUBSTRING "${${fields_var}}" ${skip} ${CMAKE_MATCH_1} field)
  math(EXPR skip "${skip} + ${CMAKE_MATCH_1}")
  string(SUBSTRING "${${fields_var}}" ${skip} -1 rest)
  set(${field_var} "${field}" PARENT_SCOPE)
  set(${fields_var} "${rest}" PARENT_SCOPE)
endfunction()

# The name of the user `id` (a number), or the number itself when it has none.
function(user_named id out)
  execute_process(COMMAND getent passwd "${id}" RESULT_VARIABLE rc OUTPUT_VARIABLE line ERROR_QUIET)
  if(rc EQUAL 0 AND line MATCHES "^([^:\n]+):")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "${id}" PARENT_SCOPE)
  endif()
endfunction()

take_field(walked kind)
if(kind STREQUAL "link")
  take_field(walked planted)
  take_field(walked planted_target)
  take_field(walked planted_owner)
  user_named("${planted_owner}" planted_owner)
  shell_quoted("${planted}" quoted)
  if(planted STREQUAL DST)
    set(place "è un collegamento che appartiene all'utente ${planted_owner} e porta a ${planted_target}")
  else()
    string(CONCAT place "la cartella ${planted} del suo percorso è un collegamento che appartiene all'utente "
           "${planted_owner} e porta a ${planted_target}")
  endif()
  execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(uid STREQUAL "0")
    set(trusted "dell'amministratore (root)")
  else()
    set(trusted "dell'utente ${user} o dell'amministratore (root)")
  endif()
  message(FATAL_ERROR "Impossibile usare la cartella del programma ${DST}: ${place}. Sono accettati solo i "
                      "collegamenti ${trusted}: chi possiede un collegamento sceglie dove vanno il programma e gli "
                      "archivi dell'officina. Indicare un'altra cartella con KAVELTO_HOME, oppure chiedere a un "
                      "amministratore di controllare il collegamento ed eliminarlo, se non serve, con il "
                      "comando\n  sudo rm ${quoted}")
endif()
take_field(walked reached)
take_field(walked walk_end)
take_field(walked reached_stat)
take_field(walked holder_stat)
take_field(walked uid)
take_field(walked probe)
take_field(walked probe_kind)
take_field(walked probe_target)
take_field(walked usable)
if(uid STREQUAL "0")
  set(trusted "dell'amministratore (root)")
else()
  set(trusted "dell'utente ${user} o dell'amministratore (root)")
endif()

# Who besides this user and root can write a folder whose owner, group and
# permissions stat gave as `stated` ("%u %g %a"): its owner's name into
# `owner_out` when the owner is another user (empty otherwise); into
# `whom_out`, said in Italian, every user when the permissions let all of them
# write, the users of its group when they let the group write and the group
# holds a user other than this one and root (empty otherwise); into
# `sticky_out` whether its sticky bit keeps each user from the names of the
# others; into `mine_out` whether it is this user's.
function(writers_of stated owner_out whom_out sticky_out mine_out)
  if(NOT stated MATCHES "^([0-9]+) ([0-9]+) ([0-7]+)$")
    message(FATAL_ERROR "Impossibile leggere il proprietario e i permessi delle cartelle del percorso ${DST}.")
  endif()
  set(owner "${CMAKE_MATCH_1}")
  set(group "${CMAKE_MATCH_2}")
  # (stat gives the permissions without the zeros they begin with: 0 for 0000.)
  string(PREPEND CMAKE_MATCH_3 "000")
  string(REGEX MATCH "([0-7])[0-7]([0-7])([0-7])$" bits "${CMAKE_MATCH_3}")
  set(special "${CMAKE_MATCH_1}")
  set(group_bits "${CMAKE_MATCH_2}")
  set(other_bits "${CMAKE_MATCH_3}")
  set(named "")
  if(NOT owner STREQUAL uid AND NOT owner STREQUAL "0")
    user_named("${owner}" named)
  endif()
  set(whom "")
  math(EXPR all "${other_bits} & 2")
  math(EXPR grouped "${group_bits} & 2")
  if(all)
    set(whom "tutti gli utenti")
  elseif(grouped)
    # The group's users: those it lists, and those whose own group it is.
    execute_process(COMMAND bash -c [=[
me="$(getent passwd "$2" | cut -d: -f1)"
IFS=, read -r -a listed <<< "$(getent group "$1" | cut -d: -f4)"
for name in "${listed[@]}"; do
  if [ -n "$name" ] && [ "$name" != "$me" ] && [ "$name" != root ]; then exit 0; fi
done
getent passwd | awk -F: -v g="$1" -v u="$2" '$4 == g && $3 != u && $3 != 0 { found = 1 } END { exit !found }'
]=] kavelto-group "${group}" "${uid}" RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
    if(rc EQUAL 0)
      execute_process(COMMAND getent group "${group}" RESULT_VARIABLE rc OUTPUT_VARIABLE line ERROR_QUIET)
      if(rc EQUAL 0 AND line MATCHES "^([^:\n]+):")
        set(group "${CMAKE_MATCH_1}")
      endif()
      set(whom "gli utenti del gruppo ${group}")
    endif()
  endif()
  math(EXPR sticky "${special} & 1")
  set(${owner_out} "${named}" PARENT_SCOPE)
  set(${whom_out} "${whom}" PARENT_SCOPE)
  if(sticky)
    set(${sticky_out} TRUE PARENT_SCOPE)
  else()
    set(${sticky_out} FALSE PARENT_SCOPE)
  endif()
  if(owner STREQUAL uid)
    set(${mine_out} TRUE PARENT_SCOPE)
  else()
    set(${mine_out} FALSE PARENT_SCOPE)
  endif()
endfunction()

set(holder "")
if(walk_end STREQUAL "whole" AND NOT reached STREQUAL "/" AND NOT reached_stat STREQUAL "-")
  # The program folder: this user's or root's, written by no one else, in a
  # folder where no one else can put another in its place.
  shell_quoted("${reached}" quoted)
  writers_of("${reached_stat}" owner whom sticky mine)
  if(NOT owner STREQUAL "")
    message(FATAL_ERROR "Impossibile usare la cartella del programma ${DST}: appartiene all'utente ${owner}. Sono "
                        "accettate solo le cartelle ${trusted}: chi possiede la cartella può cambiare il programma "
                        "e gli archivi dell'officina. Indicare un'altra cartella con KAVELTO_HOME; se è davvero la "
                        "cartella dell'officina, un amministratore la assegna all'utente con il comando\n  sudo "
                        "chown -R ${user} ${quoted}")
  endif()
  if(NOT whom STREQUAL "")
    if(mine)
      set(advice "Toglierne il permesso agli altri utenti con il comando\n  chmod go-w ${quoted}\n")
    else()
      string(CONCAT advice "Un amministratore la assegna all'utente e ne toglie il permesso agli altri con i "
             "comandi\n  sudo chown ${user} ${quoted}\n  sudo chmod go-w ${quoted}\n")
    endif()
    message(FATAL_ERROR "Impossibile usare la cartella del programma ${DST}: possono scrivervi anche ${whom}, che "
                        "potrebbero cambiare il programma e gli archivi dell'officina. ${advice}oppure indicare "
                        "un'altra cartella con KAVELTO_HOME.")
  endif()
  parent_of("${reached}" holder)
  set(head "Impossibile usare la cartella del programma ${DST}:")
  set(of_holder "la cartella che la contiene, ${holder},")
  set(in_holder "nella cartella che la contiene, ${holder},")
  set(replaced "la cartella del programma")
elseif(walk_end STREQUAL "part" AND NOT reached_stat STREQUAL "-")
  # The folder the program folder will be made in.
  set(holder "${reached}")
  set(holder_stat "${reached_stat}")
  set(head "Impossibile creare la cartella del programma ${DST}:")
  set(of_holder "la cartella ${holder}, dove andrebbe creata,")
  set(in_holder "nella cartella ${holder}, dove andrebbe creata,")
  set(replaced "la cartella del programma, una volta creata,")
endif()
if(NOT holder STREQUAL "" AND NOT holder_stat STREQUAL "-")
  writers_of("${holder_stat}" owner whom sticky mine)
  if(NOT owner STREQUAL "")
    message(FATAL_ERROR "${head} ${of_holder} appartiene all'utente ${owner}, che potrebbe sostituire ${replaced} "
                        "con una sua. Indicare un'altra cartella con KAVELTO_HOME, ${example_folder}.")
  endif()
  if(NOT whom STREQUAL "" AND NOT sticky)
    # The sticky bit keeps each user to their own names in it.
    shell_quoted("${holder}" quoted)
    if(mine)
      set(advice "Renderla sicura con il comando\n  chmod +t ${quoted}\n")
    else()
      set(advice "Un amministratore la rende sicura con il comando\n  sudo chmod +t ${quoted}\n")
    endif()
    message(FATAL_ERROR "${head} ${in_holder} possono scrivere anche ${whom}, che potrebbero sostituire ${replaced} "
                        "con una loro. ${advice}(ciascuno vi potrà allora spostare o eliminare solo le cartelle "
                        "sue), oppure indicare un'altra cartella con KAVELTO_HOME.")
  endif()
endif()

# A link there that leads nowhere (one to a disk not plugged in), as the folder
# or as a folder of its path: the folder cannot be made through it.
if(probe_kind STREQUAL "link")
  if(probe STREQUAL DST)
    set(place "è un collegamento a ${probe_target}, che non esiste")
  else()
    set(place "la cartella ${probe} è un collegamento a ${probe_target}, che non esiste")
  endif()
  message(FATAL_ERROR "Impossibile usare la cartella del programma ${DST}: ${place} (un disco non collegato?). "
                      "Collegare il disco, oppure indicare un'altra cartella con KAVELTO_HOME.")
endif()

# What stands in the folder's place, or in that of a folder of its path, and is
# no folder, stops its making (root too): it is named, in the words of
# scripts/lock.sh for what stands where a folder should be.
if(NOT probe_kind STREQUAL "folder")
  set(away "${probe}")
  if(probe_kind STREQUAL "fifo")
    set(what "un canale di comunicazione (FIFO)")
  elseif(probe_kind STREQUAL "socket")
    set(what "un canale di comunicazione (socket)")
  elseif(probe_kind STREQUAL "device")
    set(what "un dispositivo")
  else()
    set(what "un file")
    set(away "quel file")
  endif()
  if(probe STREQUAL DST)
    set(place "al suo posto c'è ${what}")
  else()
    set(place "al posto della cartella ${probe} c'è ${what}")
  endif()
  message(FATAL_ERROR "Impossibile creare la cartella del programma ${DST}: ${place}. Spostare altrove ${away} "
                      "oppure indicare un'altra cartella con KAVELTO_HOME.")
endif()

# The folder the install writes in: the program folder, or the folder of its
# path that exists, where it is made. One the user cannot write is refused here,
# before the build, not after it; what an administrator types is said. The
# program folder must be one the user can read as well: one the user cannot
# even list (left to root by a `sudo` run) would be taken for missing.
if(NOT usable STREQUAL "yes")
  shell_quoted("${DST}" quoted)
  if(probe STREQUAL DST)
    message(FATAL_ERROR "Impossibile scrivere nella cartella del programma ${DST}: l'utente ${user} non ha il "
                        "permesso di scrivervi, oppure il disco è in sola lettura. Un amministratore la assegna "
                        "all'utente con il comando\n  sudo chown ${user} ${quoted}\noppure indicare un'altra "
                        "cartella con KAVELTO_HOME.")
  endif()
  message(FATAL_ERROR "Impossibile creare la cartella del programma ${DST}: l'utente ${user} non ha il permesso di "
                      "scrivere nella cartella ${probe}, oppure il disco è in sola lettura. Un amministratore "
                      "crea la cartella del programma e la assegna all'utente con i comandi\n  sudo mkdir -p "
                      "${quoted}\n  sudo chown ${user} ${quoted}\noppure indicare un'altra cartella con "
                      "KAVELTO_HOME.")
endif()

if(CHECK_ONLY)
  return()
endif()

# From here on the installer works in the program folder, and holds its lock
# (scripts/lock.sh: the one of the folder that holds it, by its real path). The
# run command has it already, and says so in KAVELTO_LOCK_HELD; a call of its
# own takes it through lock.sh and runs again under it, waiting, and saying so,
# while another install works there. Its output passes as it comes; the failure
# of the run under the lock is told as that run tells it.
parent_of("${dst_real}" lock_dir)
if(NOT "$ENV{KAVELTO_LOCK_HELD}" STREQUAL lock_dir)
  # The run under the lock ignores the signal of a file size limit (ulimit -f)
  # as the run command does: its writes then fail and it says why in Italian.
  # One ended by another signal (a kill, Ctrl+C) is told without the shell's
  # English.
  # CMake's own lines of its failure ("CMake Error at ...", the call stack) go,
  # and the lines of its text, which CMake laid out, are joined back: this
  # run's failure says that text again. (Each path an argument of its own;
  # those passed to cmake between single quotes, which it takes off.)
  execute_process(COMMAND bash -c [=[
. "$1" && hold_program_folder_lock "$2" || exit 1
home="$2"
shift 2
trap '' XFSZ
# Ctrl+C (or the terminal closed) ends the cmake that called this run as soon
# as the run ends, what this shell says through it unread: that end is told on
# that cmake's own error output (the terminal), opened while it runs. (A pipe
# is opened for reading and writing: opened for writing alone, it could wait
# for a reader.)
told="/proc/$PPID/fd/2"
if [ -p "$told" ]; then
  { exec 9<>"$told"; } 2>/dev/null || exec 9>&2
else
  { exec 9>>"$told"; } 2>/dev/null || exec 9>&2
fi
signalled=""
for sig in INT HUP TERM; do
  trap "signalled=$sig" "$sig"
done
{ err="$("$@" 2>&1 1>&3 3>&- 9>&-)"; } 3>&1 && rc=0 || rc=$?
if [ -n "$signalled" ] && [ "$rc" -ne 0 ]; then
  case "$signalled" in
    INT) how=" (Ctrl+C)" ;;
    HUP) how=" (il terminale è stato chiuso)" ;;
    *) how="" ;;
  esac
  { echo "Kavelto: l'installazione nella cartella $home è stata interrotta dal segnale SIG$signalled$how."
    echo "Kavelto: quello che l'installazione ha lasciato a metà viene eliminato o completato dalla prossima, che la ripete."
  } >&9 2>/dev/null
elif [ "$rc" -gt 128 ]; then
  printf '%s\n' "$err" >&2
  echo "Kavelto: l'installazione nella cartella $home è stata interrotta dal segnale SIG$(kill -l "$rc" 2>/dev/null || echo "$((rc - 128))")." >&2
  echo "Kavelto: quello che l'installazione ha lasciato a metà viene eliminato o completato dalla prossima, che la ripete." >&2
elif [ "$rc" -ne 0 ] && [[ "$err" == *"CMake Error at "* ]]; then
  printf '%s\n' "$err" | awk '
    /^CMake Error at / { next }
    /^Call Stack / { stack = 1; next }
    stack && /^  / { next }
    { stack = 0 }
    /^    / { if (text != "") print text; text = ""; print substr($0, 3); next }
    /^  / { text = (text == "" ? "" : text " ") substr($0, 3); next }
    { if (text != "") print text; text = "" }
    END { if (text != "") print text }' >&2
elif [ -n "$err" ]; then
  printf '%s\n' "$err" >&2
fi
exit "$rc"]=]
                          kavelto-lock "${CMAKE_CURRENT_LIST_DIR}/lock.sh" "${DST}"
                          "${CMAKE_COMMAND}" "-DBUILD='${BUILD}'" "-DDATA='${DATA}'" "-DDST='${DST}'"
                          -P "${CMAKE_CURRENT_LIST_FILE}"
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  string(STRIP "${err}" err)
  if(rc EQUAL 0)
    if(NOT err STREQUAL "")
      message(NOTICE "${err}")
    endif()
    return()
  endif()
  if(err STREQUAL "")
    set(err "Installazione nella cartella del programma ${DST} non riuscita (${rc}).")
  endif()
  message(FATAL_ERROR "${err}")
endif()

if(NOT EXISTS "${BUILD}/kavelto")
  message(FATAL_ERROR "Programma non compilato: manca ${BUILD}/kavelto")
endif()

# find's test of the earlier version's files in BUILD: its archives and
# settings, the password file, the logo, and what the program wrote there by
# default (spreadsheet exports, PDF files, invoice files), with the attachments.
set(earlier_tests "(" ! -type d "(" -name "*.pro" -o -name "*.sdi" -o -name "*.lav" -o -name "*.sca" -o -name "*.jrn"
                  -o -name "*.ini" -o -name Logo.bmp -o -name unins000.dll -o -name "*.xls"
                  -o "(" -name "*.pdf" ! -name Guida.pdf ")" -o -name "*.xml" ")" ")" -o -name Documenti_Allegati)

# The names of the earlier version's files in BUILD (names_in), into `out`:
# none without an archive or a settings file there.
function(earlier_files out)
  names_in("${BUILD}" earlier ${archive_tests})
  if(NOT earlier STREQUAL "")
    names_in("${BUILD}" earlier ${earlier_tests})
  endif()
  set(${out} "${earlier}" PARENT_SCOPE)
endfunction()

# Copies the earlier version's files `names` (earlier_files) into the empty
# folder `into`; on failure says `text` and ends. cp -a keeps each file's dates
# and permissions; one run of it for each name, each given as it is.
function(copy_earlier names into text)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo
                          "Kavelto: copia nella cartella ${DST} degli archivi trovati in ${BUILD}...")
  while(NOT names STREQUAL "")
    take_name(names name)
    execute_process(COMMAND cp -a -- "${BUILD}/${name}" "${into}/"
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    check("${text}" "${rc}" "${err}${out}")
  endwhile()
endfunction()

string(CONCAT kept "gli archivi in ${BUILD} restano come sono e il prossimo avvio ripete la copia.")

# Moves the whole copy in .archivi.pronti into the program folder, each file or
# folder by a rename of its own, over the older file of its name.
function(move_in ready)
  names_in("${ready}" names)
  while(NOT names STREQUAL "")
    take_name(names name)
    file(RENAME "${ready}/${name}" "${DST}/${name}" RESULT moved)
    if(NOT moved EQUAL 0)
      fail("Impossibile spostare ${name} nella cartella del programma ${DST} dalla copia degli archivi della "
           "versione precedente in ${ready}. Il prossimo avvio completa la copia." "${moved}")
    endif()
  endwhile()
  file(REMOVE_RECURSE "${ready}")
endfunction()

# The folder the files go into (the program folder, or a copy made for it),
# whether that is a new program folder, the program folder whose files the shipped
# ones do not replace, and what a failure leaves once the earlier archives are
# being copied, said after its cause.
set(target "${DST}")
set(new_folder FALSE)
set(also "")
set(unchanged "")
if(NOT EXISTS "${DST}")
  parent_of("${DST}" parent)
  string(REGEX REPLACE "^.*/" "" name "${DST}")
  set(making "Impossibile creare la cartella del programma ${DST}. ${causes}")
  execute_process(COMMAND mkdir -p -- "${parent}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  check("${making}" "${rc}" "${err}${out}")
  # A folder left by a run that was cut off (the computer switched off) is no
  # program folder: it goes, and the copy starts again.
  set(new "${parent}/.${name}.nuova")
  execute_process(COMMAND rm -rf -- "${new}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  check("Impossibile eliminare la cartella ${new}, rimasta da un'installazione interrotta." "${rc}" "${err}${out}")
  execute_process(COMMAND mkdir -- "${new}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  check("${making}" "${rc}" "${err}${out}")
  set(stage "${new}")
  set(target "${stage}")
  set(new_folder TRUE)

  earlier_files(earlier)
  if(NOT earlier STREQUAL "")
    string(CONCAT text "Impossibile copiare nella nuova cartella del programma ${DST} gli archivi della "
           "versione precedente trovati in ${BUILD}. La cartella del programma non è stata creata, perché il "
           "programma non parta con una parte sola degli archivi: ${kept} ${disk_full}")
    set(unchanged " La cartella del programma non è stata creata: ${kept}")
    copy_earlier("${earlier}" "${stage}" "${text}")
  endif()
else()
  set(copying "${DST}/.archivi.copia")
  set(ready "${DST}/.archivi.pronti")
  # The earlier version's files to copy: none once a copy is whole (a run cut
  # off while it moved it in left .archivi.pronti), nor into a folder the
  # workshop has used.
  set(earlier "")
  if(NOT EXISTS "${ready}")
    archives_in("${DST}" present)
    if(present STREQUAL "")
      earlier_files(earlier)
    endif()
  endif()
  string(CONCAT failed "Impossibile copiare nella cartella del programma ${DST} gli archivi della versione "
         "precedente trovati in ${BUILD}.")

  # What stands in the way of a program file, or of a file or folder of the
  # copy, stops the install before anything is replaced, whether there is a
  # copy or not: the folder stays as it is, and what is in the way is named.
  # (A folder at a program file's place would only stop its rename, once the
  # program files before it were replaced.)
  set(names "")
  foreach(name kavelto kavelto_sound.so Guida.pdf)
    if(EXISTS "${BUILD}/${name}")
      string(APPEND names "${name}/")
    endif()
  endforeach()
  string(APPEND names "${earlier}")
  while(NOT names STREQUAL "")
    take_name(names name)
    set(there "${DST}/${name}")
    set(place "")
    if(IS_DIRECTORY "${BUILD}/${name}")
      if(IS_SYMLINK "${there}" OR (EXISTS "${there}" AND NOT IS_DIRECTORY "${there}"))
        set(place "al posto della cartella ${there} c'è un file")
      elseif(IS_DIRECTORY "${there}")
        names_in("${there}" inner)
        if(NOT inner STREQUAL "")
          set(place "la cartella ${there} contiene già dei file")
        endif()
      endif()
    elseif(IS_DIRECTORY "${there}" AND NOT IS_SYMLINK "${there}")
      set(place "al posto del file ${there} c'è una cartella")
    endif()
    if(NOT place STREQUAL "")
      if(earlier STREQUAL "")
        string(CONCAT text "Impossibile aggiornare il programma nella cartella del programma ${DST}: nessun file "
               "è stato sostituito e la cartella è rimasta come era. Spostare altrove ${there} (o rinominarla), "
               "poi avviare di nuovo.\nCausa: ${place}.")
      else()
        string(CONCAT text "${failed} La cartella del programma è rimasta come era; ${kept} Spostare altrove "
               "${there}, poi avviare di nuovo.\nCausa: ${place}.")
      endif()
      fail("${text}" "")
    endif()
  endwhile()

  # What a copy cut off while it was being made left: the copy starts again.
  if(EXISTS "${copying}" OR IS_SYMLINK "${copying}")
    execute_process(COMMAND rm -rf -- "${copying}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    check("Impossibile eliminare la cartella ${copying}, rimasta da un'installazione interrotta." "${rc}"
          "${err}${out}")
  endif()
  if(EXISTS "${ready}")
    # A run cut off while it moved the whole copy in: the move is ended.
    move_in("${ready}")
  endif()
  if(NOT earlier STREQUAL "")
    execute_process(COMMAND mkdir -- "${copying}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    check("${failed} ${causes}" "${rc}" "${err}${out}")
    set(stage "${copying}")
    set(target "${stage}")
    set(also "${DST}")
    string(CONCAT text "${failed} La cartella del programma è rimasta come era, perché il programma non parta con "
           "una parte sola degli archivi: ${kept} ${disk_full}")
    set(unchanged " La cartella del programma è rimasta come era: ${kept}")
    copy_earlier("${earlier}" "${copying}" "${text}")
  endif()
endif()

# Each program file goes in under a temporary name and is then renamed over the
# old one: a program still running keeps its old file, and a copy cut off half
# way leaves the old program in place. With the earlier archives, the program
# files and the shipped ones go into their copy, and into the program folder
# with them or not at all.
foreach(name kavelto kavelto_sound.so Guida.pdf)
  if(NOT EXISTS "${BUILD}/${name}")
    continue()
  endif()
  set(part "${target}/.${name}.nuovo")
  file(REMOVE "${part}")
  file(COPY_FILE "${BUILD}/${name}" "${part}" RESULT copied)
  if(NOT copied EQUAL 0)
    file(REMOVE "${part}")
    fail("Impossibile copiare ${name} nella cartella del programma ${DST}. ${causes}${unchanged}" "${copied}")
  endif()
  if(name STREQUAL "kavelto")
    file(CHMOD "${part}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
         WORLD_READ WORLD_EXECUTE)
  endif()
  file(RENAME "${part}" "${target}/${name}" RESULT renamed)
  if(NOT renamed EQUAL 0)
    file(REMOVE "${part}")
    fail("Impossibile sostituire ${name} nella cartella del programma ${DST}.${unchanged}" "${renamed}")
  endif()
endforeach()

# The shipped files, each only where the program folder has none of its name
# (nor the copy of the earlier archives). Each path goes between single quotes,
# which cmake takes off: it drops the blanks that end a -D value otherwise.
execute_process(COMMAND ${CMAKE_COMMAND} "-DSRC='${DATA}'" "-DDST='${target}'" "-DALSO='${also}'"
                        -P "${CMAKE_CURRENT_LIST_DIR}/install_data.cmake"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
check("Impossibile copiare i file iniziali nella cartella del programma ${DST}. ${causes}${unchanged}" "${rc}"
      "${err}${out}")

if(new_folder)
  # A folder made meanwhile with something in it is never replaced (the rename
  # fails); an empty one is.
  file(RENAME "${stage}" "${DST}" RESULT renamed)
  if(NOT renamed EQUAL 0)
    fail("Impossibile creare la cartella del programma ${DST}. ${causes}" "${renamed}")
  endif()
elseif(NOT stage STREQUAL "")
  file(RENAME "${copying}" "${ready}" RESULT renamed)
  if(NOT renamed EQUAL 0)
    fail("${text}" "${renamed}")
  endif()
  set(stage "")
  move_in("${ready}")
endif()
