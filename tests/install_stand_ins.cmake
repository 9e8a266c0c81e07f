# The stand-in tools of the run checks, found first on PATH: a machine with
# everything (every package and the Italian locale are there), and a build
# that takes no time. The installer is the real one.
#
# stand_ins(<bin> <notes> <installer>) writes them into the folder <bin>:
#   dpkg-query, locale   every package asked for is installed, as
#                        dpkg-query -W -f='${Package}\t${Status}\n' says it
#                        (each call noted in <notes>/setup-runs), and the
#                        Italian locale is there;
#   cmake                configuring (cmake -S . -B build) writes the build
#                        folder's CMakeCache.txt, naming the source folder as
#                        CMake's does; building the target kavelto-installa
#                        copies the real installer <installer> into the build
#                        folder (it takes the source folder from that cache);
#                        building the program (the target kavelto, or all)
#                        writes the stand-in program <bin>/program there. Each
#                        call is noted in <notes>/cmake-runs, with the folder
#                        it ran in in <notes>/cmake-folders. BUILD_FAILS makes
#                        the program's build fail (build-fails);
#   xdpyinfo             the X display that DISPLAY names answers, but for
#                        ":99", where no X server is (it fails, saying so in
#                        English, as xdpyinfo does), and ":98", one that never
#                        answers (it waits);
#   ctest                every test passes;
#   su                   runs its command, as it would for root;
#   race-hold            where a command that a driver of the checks runs
#                        first stops (RACE_AT names the step: "build", the
#                        program's build; "program", the program started): the
#                        first time it gets there, it reports and waits to be
#                        let go (install_wait.sh);
#   program              the built program: it notes that it was started, and
#                        from where, in the file "avviato" beside it (its
#                        folder taken from its path as it is: dirname's output
#                        would lose the line breaks that end a folder's name);
#                        started in a working folder other than that folder,
#                        it notes that folder too, on a line of its own
#                        (so the check of "avviato" fails, naming it).
# Every file is one that every user can read and run (the user nobody runs
# them too).
function(stand_in dir name text)
  file(WRITE "${dir}/${name}" "#!/bin/sh\n${text}\n")
  file(CHMOD "${dir}/${name}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                          WORLD_READ WORLD_EXECUTE)
endfunction()

function(stand_ins bin notes installer)
  if(NOT EXISTS "${installer}")
    message(FATAL_ERROR "the installer ${installer} is not built: build the target kavelto-installa first")
  endif()
  stand_in("${bin}" dpkg-query "echo dpkg-query >> '${notes}/setup-runs'
for p in \"$@\"; do case \"$p\" in -*) ;; *) printf '%s\\tinstall ok installed\\n' \"$p\" ;; esac; done")
  stand_in("${bin}" locale "echo it_IT.utf8")
  stand_in("${bin}" race-hold [=[
[ "${RACE_AT:-}" = "$1" ] || exit 0
mkdir "$RACE_HOLD/taken" 2>/dev/null || exit 0
echo held > "$RACE_HOLD/held"
read -r go < "$RACE_HOLD/release"]=])
  stand_in("${bin}" program "printf '%s\\n' \"$0\" > \"\${0%/*}/avviato\"
[ . -ef \"\${0%/*}\" ] || { printf 'working folder: '; pwd -P; } >> \"\${0%/*}/avviato\"
'${bin}/race-hold' program")
  string(CONCAT text "echo \"$*\" >> '${notes}/cmake-runs'\npwd -P >> '${notes}/cmake-folders'\n"
         "bin='${bin}'\ninstaller='${installer}'" [=[

if [ "$1" != --build ]; then
  while [ $# -gt 0 ] && [ "$1" != -B ]; do shift; done
  [ $# -ge 2 ] || exit 2
  mkdir -p "$2" || exit 1
  rm -f "$2/CMakeCache.txt"
  printf 'CMAKE_HOME_DIRECTORY:INTERNAL=%s\n' "$(pwd -P)" > "$2/CMakeCache.txt" || exit 1
  exit 0
fi
build="$2"
target=all
while [ $# -gt 0 ]; do
  if [ "$1" = --target ]; then target="$2"; fi
  shift
done
if [ "$target" = kavelto-installa ] || [ "$target" = all ]; then
  rm -f "$build/kavelto-installa"
  cp "$installer" "$build/kavelto-installa" || exit 1
fi
if [ "$target" = kavelto ] || [ "$target" = all ]; then
  "$bin/race-hold" build
  if [ -n "${BUILD_FAILS:-}" ]; then
    echo "main.cpp:1:1: error: 'x' does not name a type" >&2
    echo "gmake[2]: *** [CMakeFiles/kavelto.dir/build.make:76: main.cpp.o] Error 1" >&2
    exit 2
  fi
  rm -f "$build/kavelto"
  cp "$bin/program" "$build/kavelto" || exit 1
  # The target kavelto also makes the sound player and the manual, as the real build does.
  rm -f "$build/kavelto_sound.so" "$build/Guida.pdf"
  printf 'sound player\n' > "$build/kavelto_sound.so" || exit 1
  printf 'manual\n' > "$build/Guida.pdf" || exit 1
fi
exit 0]=])
  stand_in("${bin}" cmake "${text}")
  stand_in("${bin}" xdpyinfo [=[
case "$DISPLAY" in
  :99) echo "xdpyinfo:  unable to open display \":99\"." >&2; exit 1 ;;
  :98) exec sleep 600 ;;
esac
echo "name of display:    $DISPLAY"]=])
  stand_in("${bin}" ctest "echo '100% tests passed, 0 tests failed out of 0'")
  stand_in("${bin}" su "[ \"$1\" = -c ] || exit 2; exec bash -c \"$2\"")
endfunction()

# apt_stand_ins(<bin>) writes into the folder <bin> the stand-ins of a machine
# where a package is missing (x11-utils; dpkg-query, every other package is
# there) and apt-get installs it, with the package system's locks in the folder
# that APT_ROOT names (dpkg/, lists/, archives/, each with its lock file), as
# the stand-in apt-config says (with LOCK_TIMEOUT, how long apt is set to wait
# for them: DPkg::Lock::Timeout):
#   apt-get   notes its options in APT_ROOT/apt-get-runs; fails as the real one
#             does (status 100, its words in English) when it cannot take at
#             once its lock (the lists' for an update, dpkg's for an install),
#             or when it is given the step that APT_FAILS names (update,
#             install); an install puts the program of x11-utils, the stand-in
#             xdpyinfo that XDPYINFO names (when it names one), into
#             APT_ROOT/bin. With LATE_LOCK (a folder with the FIFOs "take"
#             and "taken"), its first call asks for its lock to be taken
#             first, as another program may take it after the setup's look:
#             it writes a line into "take" and goes on once a line comes
#             from "taken";
#   sudo      runs its command (for a user who is not root).
# A lock is one of fcntl, the kind dpkg and apt take.
set(fcntl_lock [=[open(my $f, ">>", $ARGV[0]) or exit 2; my $l = pack("s s x4 q q i x4", F_WRLCK, 0, 0, 0, 0); fcntl($f, F_SETLK, $l) or exit 1]=])
function(apt_stand_ins bin)
  stand_in("${bin}" dpkg-query "for p in \"$@\"; do case \"$p\" in -*|x11-utils) ;; *) printf '%s\\tinstall ok installed\\n' \"$p\" ;; esac; done")
  stand_in("${bin}" apt-config [=[
exec bash -c 'printf "lists=%q\narchives=%q\nstatus=%q\n" "$APT_ROOT/lists/" "$APT_ROOT/archives/" "$APT_ROOT/dpkg/status"
[ -z "${LOCK_TIMEOUT:-}" ] || printf "timeout=%q\n" "$LOCK_TIMEOUT"']=])
  string(CONCAT text [=[
printf '%s\n' "$*" >> "$APT_ROOT/apt-get-runs"
lock="$APT_ROOT/dpkg/lock-frontend"
for a in "$@"; do [ "$a" != update ] || lock="$APT_ROOT/lists/lock"; done
if [ -n "${LATE_LOCK:-}" ] && mkdir "$LATE_LOCK/asked" 2>/dev/null; then
  if ! { echo take > "$LATE_LOCK/take" && read -r taken < "$LATE_LOCK/taken"; }; then
    echo "the lock to be taken late was not taken" >&2
    exit 2
  fi
fi
if ! perl -MFcntl -e ']=] "${fcntl_lock}" [=[' "$lock"; then
  echo "E: Could not get lock $lock. It is held by another process" >&2
  exit 100
fi
case " $* " in
  *" ${APT_FAILS:-none} "*) echo "E: Unable to locate package x11-utils" >&2; exit 100 ;;
  *" install "*)
    if [ -n "${XDPYINFO:-}" ]; then
      mkdir -p "$APT_ROOT/bin" && cp "$XDPYINFO" "$APT_ROOT/bin/xdpyinfo" || exit 100
    fi ;;
esac
echo "Setting up x11-utils (7.7+5) ..."]=])
  stand_in("${bin}" apt-get "${text}")
  stand_in("${bin}" sudo [=[exec "$@"]=])
endfunction()
