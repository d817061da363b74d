#!/usr/bin/env bash
# The README's Evolution recipe with the real program under Xvfb: a signature script that
# runs quillop-pick, chosen for a local-only account's identity; two messages composed from
# mailto: links and saved as drafts in the local Drafts folder, a pick each; then a message
# from a second identity, whose script has its own settings file.
# Evolution's data server runs on the test's own session bus (D-Bus activated) and ends
# with it.
source "$(dirname "$0")/mail_lib.sh"

mail_need evolution xdotool xclip gsettings gdbus dbus-daemon
mail_make_files
# Evolution runs the script once or twice for each composer, two at once, and shows one of
# the outputs: with a fourth tagline the shuffled picks for two composers are four at most,
# all different.
printf '%s\n' 'Straße € 4%LINE%the fourth tagline' >>"$HOME/taglines.txt"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" \
  XDG_CACHE_HOME="$HOME/.cache"
# Settings in a file under HOME rather than dconf; no accessibility bus of its own.
export GSETTINGS_BACKEND=keyfile NO_AT_BRIDGE=1

EVO_CONFIG="$XDG_CONFIG_HOME/evolution"
mkdir -p "$EVO_CONFIG/sources" "$EVO_CONFIG/signatures"
SIG_RUNS="$HOME/signature-runs"
mkdir -p "$SIG_RUNS"

# write_source UID NAME PARENT LINE...: an Evolution data source, as its account editor
# writes them.
write_source() {
  local uid=$1 name=$2 parent=$3
  shift 3
  {
    printf '[Data Source]\nDisplayName=%s\nEnabled=true\nParent=%s\n' "$name" "$parent"
    printf '%s\n' "$@"
  } >"$EVO_CONFIG/sources/$uid.source"
}

# add_signature UID NAME SETTINGS: a signature script as a user adds it (Preferences,
# Composer Preferences, Signatures, Add Script): Evolution keeps a symbolic link to the
# script named after the signature's source, runs it with no arguments and takes its output.
# The tee lets the test tell the runs' outputs.
add_signature() {
  cat >"$HOME/$1.sh" <<EOF
#!/bin/sh
$QUILLOP_PICK_BIN --settings $3 --destination - | tee "$SIG_RUNS/run.\$(date +%s%N).\$\$"
EOF
  chmod 755 "$HOME/$1.sh"
  ln -s "$HOME/$1.sh" "$EVO_CONFIG/signatures/$1"
  write_source "$1" "$2" '' '' '[Mail Signature]' 'MimeType=text/plain'
}

# add_account UID ADDRESS SIGNATURE: an account with no mail store of its own (drafts go to
# On This Computer) whose identity uses the signature; its transport is a capturing
# sendmail, though nothing is sent.
sendmail=$(mail_capturing_sendmail "$HOME/outbox")
add_account() {
  write_source "$1" "$2" '' '' '[Mail Account]' BackendName=none "IdentityUid=$1-identity" \
    NeedsInitialSetup=false
  write_source "$1-identity" "$2" "$1" '' '[Mail Identity]' "Address=$2" 'Name=Jane Doe' \
    "SignatureUid=$3" '' '[Mail Composition]' DraftsFolder=folder://local/Drafts \
    TemplatesFolder=folder://local/Templates '' '[Mail Submission]' \
    SentFolder=folder://local/Sent "TransportUid=$1-transport"
  write_source "$1-transport" "$2" "$1" '' '[Mail Transport]' BackendName=sendmail '' \
    '[Sendmail Backend]' UseCustomBinary=true "CustomBinary=$sendmail"
}

add_signature quillop-signature Quillop "$MAIL_SETTINGS"
add_account quillop-account jane@example.org quillop-signature
# The second identity: its own tagline file through its own settings file.
mail_make_work_identity
add_signature quillop-work-signature 'Quillop (work)' "$HOME/work.ini"
add_account quillop-work-account jane@work.example quillop-work-signature

e2e_start_display
e2e_start_session_bus
gsettings set org.gnome.evolution.shell start-offline true
# A new message is from the default account's identity.
use_account() {
  gsettings set org.gnome.Evolution.DefaultSources default-mail-account "$1"
  gsettings set org.gnome.Evolution.DefaultSources default-mail-identity "$1-identity"
}
use_account quillop-account

# Every process on the test's bus (Evolution, the source registry, the address book and
# calendar factories, the alarm notifier, the desktop portals, the keyring...): the bus
# starts most of them, so only the bus knows them. Each is ended with the test.
bus_client_pids() {
  local name
  for name in $(gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
    -m org.freedesktop.DBus.ListNames | grep -o "':[0-9.]*'" | tr -d "'"); do
    gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
      -m org.freedesktop.DBus.GetConnectionUnixProcessID "$name" 2>/dev/null |
      sed -n 's/^(uint32 \([0-9]*\),)$/\1/p'
  done | sort -u
}

evolution_cleanup() {
  local pid
  if [ -n "${EVOLUTION_PID:-}" ] && ! e2e_process_ended "$EVOLUTION_PID"; then
    timeout 30 evolution --quit >>"$E2E_TMP/evolution.log" 2>&1
    e2e_wait_for 30 e2e_process_ended "$EVOLUTION_PID"
  fi
  for pid in $(bus_client_pids 2>/dev/null); do
    E2E_PIDS+=("$pid")
  done
  mail_tmux_cleanup
}
trap evolution_cleanup EXIT

evolution >"$E2E_TMP/evolution.log" 2>&1 &
EVOLUTION_PID=$!
E2E_PIDS+=("$EVOLUTION_PID")
e2e_wait_for 90 e2e_window_of "$EVOLUTION_PID" '^Mail$' ||
  e2e_fail "Evolution did not show its mail window"

DRAFTS="$XDG_DATA_HOME/evolution/mail/local/.Drafts/cur"
drafts() {
  find "$DRAFTS" -type f 2>/dev/null | sort
}

draft_count() {
  drafts | wc -l
}

runs() {
  find "$SIG_RUNS" -type f | wc -l
}

more_than() {
  [ "$("$1")" -gt "$2" ]
}

# The outputs of the script's runs after the first N, one file each.
runs_after() {
  find "$SIG_RUNS" -type f | sort | tail -n +$(($1 + 1))
}

# The composer's text as it stands: its body selected and copied.
composer_text() {
  xdotool windowactivate --sync "$1" key ctrl+a ctrl+c >/dev/null 2>&1
  xclip -o -selection clipboard 2>/dev/null
}

# composer_shows WINDOW N: the composer's body ends with the "-- " line and the output of
# one of the script's runs after the first N.
composer_shows() {
  local text run
  text=$(composer_text "$1")
  for run in $(runs_after "$2"); do
    [[ $text == *"-- "$'\n'"$(cat "$run")" ]] && return 0
  done
  return 1
}

window_gone() {
  ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1
}

# compose N: composes message N from a mailto: link and saves it as a draft; it is kept as
# $HOME/drafts/N.
mkdir -p "$HOME/drafts"
compose() {
  local n=$1 subject="Message $1" before composer saved count closed
  before=$(runs)
  evolution "mailto:you@example.org?subject=Message%20$n" >>"$E2E_TMP/evolution.log" 2>&1 ||
    e2e_fail "evolution did not take the mailto: link"
  e2e_wait_for 60 e2e_window_of "$EVOLUTION_PID" "^$subject\$" ||
    e2e_fail "no composer for \"$subject\""
  composer=$(e2e_window_of "$EVOLUTION_PID" "^$subject\$")
  e2e_wait_for 30 more_than runs "$before" || e2e_fail "the signature script did not run"
  e2e_wait_for 60 composer_shows "$composer" "$before" ||
    e2e_fail "the composer does not show the signature; it shows:
$(composer_text "$composer")"
  saved=$(drafts)
  count=$(draft_count)
  xdotool windowactivate --sync "$composer" key ctrl+s
  e2e_wait_for 60 more_than draft_count "$count" ||
    e2e_fail "no draft saved for \"$subject\""
  # Closed as by its title bar's close button (the window manager's Alt+F4). The composer
  # ignores it while it is still busy with the save, for a while after the draft is written.
  closed=""
  for _ in 1 2 3 4 5 6; do
    xdotool windowactivate --sync "$composer" key alt+F4 >/dev/null 2>&1
    e2e_wait_for 5 window_gone "$subject" && { closed=1; break; }
  done
  [ -n "$closed" ] || e2e_fail "the composer for \"$subject\" did not close"
  echo "message $n: the signature script ran $(($(runs) - before)) times"
  cp "$(comm -13 <(echo "$saved") <(drafts) | head -n1)" "$HOME/drafts/$n"
}

compose 1
compose 2
mail_check_signatures --count 2 "$HOME/drafts/1" "$HOME/drafts/2"
# The second identity's signature script, with its own settings file.
use_account quillop-work-account
compose 3
mail_check_work_signature "$HOME/drafts/3"
[ -z "$(ls -A "$HOME/outbox")" ] || e2e_fail "a message was sent"
echo "PASS"
