#!/usr/bin/env bash
# The README's Claws Mail recipes with the real program under Xvfb: a message composed
# through the running instance and saved as a draft in a local MH mailbox, then another;
# Claws writes the "-- " line itself.
#   claws_test.sh command|file
# command: the account's signature is the output of quillop-pick, a pick per message, and a
#          second account has its own command with its own settings file;
# file:    the signature is ~/.signature, renewed by the desktop program in the tray.
source "$(dirname "$0")/mail_lib.sh"

recipe=$1
case $recipe in
  command | file) ;;
  *) e2e_fail "unknown recipe $recipe" ;;
esac
mail_need claws-mail xdotool
mail_make_files
CLAWS_CONFIG="$HOME/.claws-mail"
DRAFTS="$HOME/Mail/draft"
mkdir -p "$CLAWS_CONFIG" "$HOME"/Mail/{inbox,draft,queue,sent,trash}

# Without a mailbox in folderlist.xml Claws asks where to put one, and without an account
# it starts its wizard. config_version keeps it from "upgrading" the numbers of an older
# version (protocol=6, SMTP only, would become another protocol); no mail is checked at
# start, and the spelling checker, which has no dictionary here, stays off.
cat >"$CLAWS_CONFIG/folderlist.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<folderlist config_version="4">
  <folder type="mh" name="Mailbox" path="Mail" collapsed="0">
    <folderitem type="normal" name="Mailbox" path="" collapsed="0">
      <folderitem type="inbox" name="inbox" path="inbox" />
      <folderitem type="outbox" name="sent" path="sent" />
      <folderitem type="queue" name="queue" path="queue" />
      <folderitem type="draft" name="draft" path="draft" />
      <folderitem type="trash" name="trash" path="trash" />
    </folderitem>
  </folder>
</folderlist>
EOF
printf '%s\n' '[Common]' config_version=4 check_on_startup=0 enable_aspell=0 \
  check_while_typing=0 autosave=0 warn_queued_on_exit=0 confirm_on_exit=0 \
  >"$CLAWS_CONFIG/clawsrc"

# claws_account NUMBER NAME ADDRESS SIGNATURE_TYPE SIGNATURE_PATH: an account that only
# sends, through a server that is never asked; signature_type 0 is a file, 1 a command.
claws_account() {
  printf '%s\n' "[Account: $1]" config_version=4 "account_name=$2" \
    "is_default=$([ "$1" = 1 ] && echo 1 || echo 0)" 'name=Jane Doe' "address=$3" \
    protocol=6 smtp_server=localhost "signature_type=$4" "signature_path=$5" \
    auto_signature=1 'signature_separator=-- ' ''
}

# Claws expands no "~" in either: it runs the command without a shell, so "~" would reach
# quillop-pick as it is, and it takes a file name that is not absolute as one inside the
# home folder ("~/.signature" becomes "$HOME/~/.signature"). Both are named in full, as its
# own default signature file is.
case $recipe in
  command)
    mail_make_work_identity
    {
      claws_account 1 Home me@example.org 1 "$MAIL_PICK"
      # The command line is split as a shell would, quotes and all.
      claws_account 2 Work me@work.example 1 \
        "\"$QUILLOP_PICK_BIN\" --settings \"$HOME/work.ini\" --destination -"
    } >"$CLAWS_CONFIG/accountrc"
    ;;
  file) claws_account 1 Home me@example.org 0 "$MAIL_DEST" >"$CLAWS_CONFIG/accountrc" ;;
esac

if [ "$recipe" = file ]; then e2e_start_display tray; else e2e_start_display; fi
claws-mail >"$E2E_TMP/claws.log" 2>&1 &
CLAWS_PID=$!
E2E_PIDS+=("$CLAWS_PID")

claws_main_window() {
  e2e_window_of "$CLAWS_PID" ' - Claws Mail [0-9.]*$'
}
e2e_wait_for 60 claws_main_window || e2e_fail "Claws Mail showed no main window"

# The draft (a file of the MH folder) whose subject is "message N".
draft_of() {
  local file
  for file in "$DRAFTS"/[0-9]*; do
    grep -qxF "Subject: message $1" "$file" 2>/dev/null && { echo "$file"; return 0; }
  done
  return 1
}

compose_window() {
  e2e_window_of "$CLAWS_PID" "^message $1 - Compose message\$"
}

compose_window_gone() {
  [ -z "$(compose_window "$1")" ]
}

# compose N ADDRESS [FROM]: opens a compose window through the running instance (from the
# account of FROM, by default the first) with a line of body, saves the draft with Ctrl+S
# and closes the window with Ctrl+W; keeps the draft as $HOME/drafts/N.
compose() {
  local url="mailto:$2?subject=message%20$1&body=Hello%20from%20the%20body" window draft
  [ -n "${3:-}" ] && url+="&from=$3"
  claws-mail --compose "$url" >>"$E2E_TMP/claws-remote.log" 2>&1 ||
    e2e_fail "claws-mail --compose did not reach the running instance"
  e2e_wait_for 30 compose_window "$1" || e2e_fail "no compose window for message $1"
  window=$(compose_window "$1")
  xdotool windowactivate --sync "$window" || e2e_fail "the compose window cannot be activated"
  xdotool key ctrl+s
  e2e_wait_for 30 draft_of "$1" || e2e_fail "message $1 was not saved to the draft folder"
  xdotool key ctrl+w
  e2e_wait_for 30 compose_window_gone "$1" || e2e_fail "the compose window of message $1 stayed"
  draft=$(draft_of "$1")
  mkdir -p "$HOME/drafts"
  cp "$draft" "$HOME/drafts/$1"
  grep -qx 'Hello from the body' "$HOME/drafts/$1" ||
    e2e_fail "message $1 lost its body:
$(cat "$HOME/drafts/$1")"
}

if [ "$recipe" = file ]; then
  mail_start_desktop 0
  compose 1 you@example.org
  mail_desktop_pick
  compose 2 you@example.org
  mail_check_signatures --count 2 "$HOME/drafts/1" "$HOME/drafts/2"
else
  compose 1 you@example.org
  compose 2 you@example.org
  mail_check_signatures --count 2 "$HOME/drafts/1" "$HOME/drafts/2"
  # The second account: its own command, so its own tagline file.
  compose 3 boss@work.example me@work.example
  # Claws keeps the account a draft belongs to in a header of its own.
  grep -qx 'X-Claws-Account-Id:2' "$HOME/drafts/3" ||
    e2e_fail "message 3 is not of the second account: $(cat "$HOME/drafts/3")"
  mail_check_work_signature "$HOME/drafts/3"
fi

# Claws ends through its running instance, as a person would quit it.
claws-mail --exit >>"$E2E_TMP/claws-remote.log" 2>&1
e2e_expect_ended 30 "$CLAWS_PID" "Claws Mail did not quit"
echo "PASS: claws-mail, $recipe"
