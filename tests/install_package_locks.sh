#!/usr/bin/env bash
# The setup's look for a process that holds a lock of the package system
# (package_lock_holder, scripts/setup.sh), made a few times in a row while a
# lock is held throughout and a few other processes take and let go of locks
# of their own, as the programs of a desktop do all the time:
#
#   install_package_locks.sh SETUP APT_ROOT LOCK KIND LOOKS BUSY
#
# SETUP is the setup script, read for its functions; the stand-in apt-config
# found on PATH says where the package system's locks are (in APT_ROOT,
# install_stand_ins.cmake). The lock APT_ROOT/LOCK is held by a process of this
# script with a lock of fcntl of the KIND given: "write", the kind apt and dpkg
# take, or "read", which any program may take on the file and which keeps
# apt-get from taking its own just the same. BUSY processes take and let go of
# a write lock of their own, each on a file of its own, over and over, a
# millisecond apart, at the priority of the looks (they show a lock that comes
# and goes; a process that did so without a pause would take a processor for
# nothing, and one of a lower priority would keep the looks waiting for its
# first lock on a busy machine). Once the holder
# holds its lock and each busy process has taken and let go of its lock once,
# the look is made LOOKS times. Each wait follows what the processes report,
# within a limit of its own (install_wait.sh).
#
# Prints "held PID" (the holder), then "looked LOOKS, missed M" (M: the looks
# that found no holder), then each holder named that is not the one there.
. "$(dirname -- "$0")/install_wait.sh"
setup="$1" root="$2" lock="$3" kind="$4" looks="$5" busy="$6"
case "$kind" in
  write) type=F_WRLCK ;;
  read) type=F_RDLCK ;;
  *) echo "no such kind of lock: $kind"; exit 2 ;;
esac

mkdir -p -- "$root/busy" || exit 2
# The processes started read a pipe that this script alone writes to: they end
# when it ends, however it ends (the busy processes once the one that started
# them has ended), and at once when it is done.
exec {both}<> <(:)
exec {input}<"/dev/fd/$both" {to}>"/dev/fd/$both"
exec {both}<&-
trap stop_started EXIT
set -m
# (Opened for reading and writing: a read lock needs the one, a write lock the other.)
exec {holder}< <(exec {to}>&-; exec perl -MFcntl -e '
open(my $f, "+<", $ARGV[0]) or die "$ARGV[0]: $!\n";
my $lock = pack("s s x4 q q i x4", '"$type"', 0, 0, 0, 0);
fcntl($f, F_SETLK, $lock) or die "$ARGV[0]: $!\n";
$| = 1;
print "held $$\n";
1 while <STDIN>;' "$root/$lock" <&"$input")
started_groups+=($!)
exec {takers}< <(exec {to}>&-; exec perl -MFcntl -e '
my ($dir, $n) = @ARGV;
$| = 1;
for my $i (1 .. $n) {
  my $pid = fork // die "fork: $!\n";
  next if $pid;
  my $parent = getppid();
  open(my $f, ">>", "$dir/$i") or die "$dir/$i: $!\n";
  my ($lock, $unlock, $first) = (pack("s s x4 q q i x4", F_WRLCK, 0, 0, 0, 0), pack("s s x4 q q i x4", F_UNLCK, 0, 0, 0, 0), 1);
  while (getppid() == $parent) {
    fcntl($f, F_SETLKW, $lock) or die "$dir/$i: $!\n";
    fcntl($f, F_SETLK, $unlock) or die "$dir/$i: $!\n";
    if ($first) { print "ready\n"; $first = 0; }
    select(undef, undef, undef, 0.001);
  }
  exit 0;
}
1 while <STDIN>;' "$root/busy" "$busy" <&"$input")
started_groups+=($!)
set +m
exec {input}<&-

line_within "$holder" "the holder to take its lock" || true
if [[ ! "$line" =~ ^held\ ([0-9]+)$ ]]; then
  echo "the holder did not take its lock: $line"
  exit 1
fi
pid="${BASH_REMATCH[1]}"
echo "held $pid"
for ((i = 0; i < busy; i++)); do
  line_within "$takers" "the busy processes to take their locks" || true
  if [ "$line" != ready ]; then
    echo "a busy process did not take its lock: $line"
    exit 1
  fi
done

# (The setup's functions alone: read, the script does nothing else.)
. "$setup"
set +eu
read_package_settings
missed=0 others=()
for ((i = 0; i < looks; i++)); do
  if package_lock_holder; then
    [ "$holder" = "$pid"$'\t'"$root/$lock" ] || others+=("$holder")
  else
    missed=$((missed + 1))
  fi
done
echo "looked $looks, missed $missed"
printf 'named %s\n' "${others[@]//$'\t'/ }" | grep -v '^named $'
exit 0
