#!/usr/bin/env bash
# Thunderbird with "Attach the signature from a file instead" pointing at the destination the
# desktop program in the tray renews: two messages composed and saved as drafts in Local
# Folders with a pick between them, read back from the Drafts mbox.
#   thunderbird_test.sh text|html
# text: plain-text compose, ~/.signature, the desktop program's timer picks between the two;
# html: HTML compose, ~/signature.html filled from an HTML template with taglines full of
#       characters special in HTML, a pick from the tray menu between the two.
source "$(dirname "$0")/mail_lib.sh"

recipe=$1
case $recipe in
  text | html) ;;
  *) e2e_fail "unknown recipe $recipe" ;;
esac
mail_need thunderbird xdotool inotifywait python3 dbus-daemon

if [ "$recipe" = text ]; then
  mail_make_files
  compose_html=false
else
  mail_make_files "$HOME/signature.html"
  # Quillop escapes a tagline for an .html destination and makes each %LINE% a <br>: each
  # of these must arrive as the text it is, never as markup.
  printf '<p>Jane Doe<br>\n%%TAG%%</p>\n' >"$HOME/template.txt"
  printf '%s\n' 'Straße € 1 <b>not bold</b> & co%LINE%the first tagline' \
    'Straße € 2 <i>"quoted"</i> & more%LINE%the second tagline' \
    'Straße € 3 a < b > c &amp; d%LINE%the third tagline' >"$HOME/taglines.txt"
  compose_html=true
fi

# A profile of its own: a POP3 account that is never checked (Thunderbird composes only for
# an account that can be the default, which Local Folders cannot) on a host that cannot
# resolve, started offline; its identity keeps drafts in Local Folders. Everything that
# would reach the network or ask a question at the first start is turned off.
PROFILE="$HOME/tb-profile"
DRAFTS="$PROFILE/Mail/Local Folders/Drafts"
mkdir -p "$PROFILE"
tb_pref() {
  case $2 in
    true | false | [0-9]*) printf 'user_pref("%s", %s);\n' "$1" "$2" ;;
    *) printf 'user_pref("%s", "%s");\n' "$1" "$2" ;;
  esac
}
{
  tb_pref mail.accountmanager.accounts account1,account2
  tb_pref mail.accountmanager.defaultaccount account1
  tb_pref mail.accountmanager.localfoldersserver server2
  tb_pref mail.account.account1.server server1
  tb_pref mail.account.account1.identities id1
  tb_pref mail.server.server1.type pop3
  tb_pref mail.server.server1.hostname pop.example.invalid
  tb_pref mail.server.server1.userName jane
  tb_pref mail.server.server1.login_at_startup false
  tb_pref mail.server.server1.check_new_mail false
  tb_pref mail.server.server1.directory "$PROFILE/Mail/pop.example.invalid"
  tb_pref mail.account.account2.server server2
  tb_pref mail.server.server2.type none
  tb_pref mail.server.server2.hostname "Local Folders"
  tb_pref mail.server.server2.name "Local Folders"
  tb_pref mail.server.server2.userName nobody
  tb_pref mail.server.server2.directory "$PROFILE/Mail/Local Folders"
  tb_pref mail.identity.id1.fullName "Jane Doe"
  tb_pref mail.identity.id1.useremail jane@example.org
  tb_pref mail.identity.id1.valid true
  tb_pref mail.identity.id1.compose_html "$compose_html"
  # The recipe: the signature is the file the desktop program renews (an absolute path).
  tb_pref mail.identity.id1.attach_signature true
  tb_pref mail.identity.id1.sig_file "$MAIL_DEST"
  tb_pref mail.identity.id1.draft_folder "mailbox://nobody@Local%20Folders/Drafts"
  tb_pref mail.identity.id1.drafts_folder_picker_mode 1
  tb_pref mail.identity.id1.fcc false
  tb_pref offline.startup_state 3
  tb_pref offline.autoDetect false
  tb_pref mail.shell.checkDefaultClient false
  tb_pref mailnews.start_page.enabled false
  tb_pref mail.rights.override true
  tb_pref app.update.auto false
  tb_pref extensions.update.enabled false
  tb_pref datareporting.policy.dataSubmissionEnabled false
  tb_pref datareporting.healthreport.uploadEnabled false
  tb_pref toolkit.telemetry.enabled false
  tb_pref browser.region.update.enabled false
  tb_pref browser.region.network.url ""
} >"$PROFILE/user.js"

# Thunderbird forks content processes: it runs as the leader of a process group of its own,
# and the whole group is ended with the test.
TB_PID=""
tb_group_ended() {
  ! pgrep -g "$TB_PID" >/dev/null
}
tb_cleanup() {
  local left=0
  if [ -n "$TB_PID" ]; then
    kill -TERM -- "-$TB_PID" 2>/dev/null
    e2e_wait_for 15 tb_group_ended || kill -KILL -- "-$TB_PID" 2>/dev/null
    e2e_wait_for 5 tb_group_ended || left=1
  fi
  mail_tmux_cleanup
  [ "$left" -eq 0 ] || { echo "FAIL: Thunderbird's processes did not end" >&2; exit 1; }
}
trap tb_cleanup EXIT

drafts_size() {
  stat -c %s "$DRAFTS" 2>/dev/null || echo 0
}

drafts_larger_than() {
  [ "$(drafts_size)" -gt "$1" ]
}

compose_window() {
  xdotool search --onlyvisible --name "^Write: $1 - " 2>/dev/null | head -n1
}

compose_window_gone() {
  [ -z "$(compose_window "$1")" ]
}

# close_compose WINDOW SUBJECT: closes the compose window with Ctrl+W. The draft is in the
# mbox a moment before the window takes commands again, and a Ctrl+W meanwhile is dropped:
# it is sent again, each time only while that window has the focus.
close_compose() {
  local deadline=$((SECONDS + 60)) tries=0
  until compose_window_gone "$2"; do
    [ $SECONDS -lt $deadline ] || e2e_fail "the compose window of $2 did not close"
    xdotool windowactivate --sync "$1" 2>/dev/null
    if [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; then
      [ $((tries += 1)) -eq 1 ] || echo "Ctrl+W again ($tries) for $2"
      xdotool key --clearmodifiers ctrl+w
      e2e_wait_for 3 compose_window_gone "$2" && break
    fi
  done
}

# compose N: opens a compose window for "message N" (the first starts Thunderbird, a later
# one goes through the running instance), saves it as a draft and closes it.
compose() {
  local subject="message $1" start=$SECONDS size window
  size=$(drafts_size)
  if [ -z "$TB_PID" ]; then
    # The shell notes its id once it leads the new session (setsid forks when it must), then
    # becomes Thunderbird.
    setsid sh -c 'echo $$ >"$1" && shift && exec "$@"' sh "$E2E_TMP/thunderbird.pid" \
      thunderbird --profile "$PROFILE" -compose "to=you@example.org,subject='$subject'" \
      >"$E2E_TMP/thunderbird.log" 2>&1 &
    e2e_wait_for 10 test -s "$E2E_TMP/thunderbird.pid" || e2e_fail "Thunderbird did not start"
    TB_PID=$(cat "$E2E_TMP/thunderbird.pid")
  else
    timeout 60 thunderbird --profile "$PROFILE" -compose "to=you@example.org,subject='$subject'" \
      >>"$E2E_TMP/thunderbird.log" 2>&1 ||
      e2e_fail "the running Thunderbird did not take the second -compose"
  fi
  # The title shows the subject once the fields are in, just before the body and the
  # signature are built in the same step.
  e2e_wait_for 120 compose_window "$subject" || e2e_fail "no compose window for $subject"
  window=$(compose_window "$subject")
  echo "compose window for $subject after $((SECONDS - start)) s"
  # Sent once: a second Ctrl+S would store the draft again beside the first.
  xdotool windowactivate --sync "$window"
  [ "$(xdotool getactivewindow)" = "$window" ] || e2e_fail "the compose window has no focus"
  xdotool key --clearmodifiers ctrl+s
  e2e_wait_for 60 drafts_larger_than "$size" || e2e_fail "Thunderbird saved no draft of $subject"
  close_compose "$window" "$subject"
}

e2e_start_display tray
# The second -compose reaches the running instance over the session bus.
e2e_start_session_bus
if [ "$recipe" = text ]; then
  mail_start_desktop 1
  compose 1
  # Thunderbird reads the file at each compose: the timer's pick reaches the second message.
  mail_wait_timed_pick 90
  compose 2
  mail_check_signatures --mbox --count 2 "$DRAFTS"
else
  mail_start_desktop 0
  grep -qF '&lt;' "$MAIL_DEST" || e2e_fail "the desktop program did not escape the tagline"
  compose 1
  mail_desktop_pick
  compose 2
  mail_check_signatures --html --mbox --count 2 "$DRAFTS"
fi
echo "PASS: thunderbird, $recipe"
