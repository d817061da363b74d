#!/usr/bin/env bash
# The README's aerc recipe with the real program on a terminal: signature-cmd runs
# quillop-pick for each new message. Two messages are composed and postponed to the local
# maildir's Drafts (a pick each), then one from a second account whose signature-cmd names
# its own settings file. Nothing is sent: the outgoing sendmail only keeps what it is given,
# and it must be given nothing.
source "$(dirname "$0")/mail_lib.sh"

mail_need aerc tmux
mail_make_files
OUTBOX="$HOME/outbox"
sendmail=$(mail_capturing_sendmail "$OUTBOX")

# aerc 0.14 appends the command's output as it is, with no "-- " line of its own (later
# versions add one unless the signature holds it): the recipe's template carries it.
printf -- '-- \n' | cat - "$HOME/template.txt" >"$HOME/aerc-template.txt"
# Both identities' settings name that template.
printf '[Options]\nTagfile=%s\nSource=%s\nPickOrder=shuffle\n' "$HOME/taglines.txt" \
  "$HOME/aerc-template.txt" >"$HOME/quillop.ini"
mail_make_work_identity "$HOME/aerc-template.txt"

config="$HOME/.config/aerc"
mkdir -p "$config/templates"
for box in Mail Work; do
  mkdir -p "$HOME/$box"/{INBOX,Drafts}/{cur,new,tmp}
done
# Two accounts, each a local maildir; aerc wants accounts.conf readable by its owner only.
(
  umask 077
  for account in Personal:Mail:me@example.org:quillop.ini Work:Work:jane@work.example:work.ini; do
    IFS=: read -r name box address settings <<<"$account"
    printf '[%s]\n' "$name"
    printf '%s\n' "source = maildir://~/$box" "outgoing = $sendmail" \
      "from = Jane Doe <$address>" \
      "signature-cmd = $QUILLOP_PICK_BIN --settings ~/$settings --destination -"
  done >"$config/accounts.conf"
)
# The editor leaves the message as composed: the body from the template, the signature
# below it.
printf '[compose]\neditor = true\n' >"$config/aerc.conf"
printf 'X-Mailer: aerc {{version}}\n\nHello from the body\n' >"$config/templates/body"

# drafts MAILDIR: the message files in the maildir's Drafts, a line each.
drafts() {
  find "$HOME/$1/Drafts/cur" "$HOME/$1/Drafts/new" -type f
}

drafts_count() {
  drafts "$1" | wc -l
}

drafts_more_than() {
  [ "$(drafts_count "$1")" -gt "$2" ]
}

review_closed() {
  ! mail_screen_shows "Send this email?"
}

# compose ACCOUNT MAILDIR N ADDRESS: composes message N from the account whose tab is shown
# and postpones it to the maildir's Drafts; returns once the composer's tab is closed.
compose() {
  local before
  before=$(drafts_count "$2")
  mail_terminal_keys ":compose -H \"To: $4\" -H \"Subject: message $3\" -T body" Enter
  mail_terminal_wait_for 30 "Send this email?"
  mail_screen_shows "From: \"Jane Doe\" <${address_of[$1]}>" ||
    e2e_fail "message $3 is not from the $1 account: $(mail_terminal_screen)"
  mail_terminal_keys p
  e2e_wait_for 30 drafts_more_than "$2" "$before" || e2e_fail "aerc postponed no message $3"
  # The status line keeps "Message postponed." from the message before: the review's
  # going away says the tab is closed.
  e2e_wait_for 30 review_closed || e2e_fail "aerc's composer stayed open after postponing"
}
declare -A address_of=([Personal]=me@example.org [Work]=jane@work.example)

# aerc leaves the file of each postponed message in TMPDIR; its config and cache are the
# test's own whatever XDG folders the caller has.
mail_terminal_start TMPDIR="$E2E_TMP" XDG_CONFIG_HOME="$HOME/.config" \
  XDG_CACHE_HOME="$HOME/.cache" aerc
mail_terminal_wait_for 30 "[Personal] Connected"
compose Personal Mail 1 you@example.org
compose Personal Mail 2 you@example.org
mapfile -t messages < <(drafts Mail)
mail_check_signatures --count 2 "${messages[@]}"

# The second identity: its own tagline file through its own settings file.
mail_terminal_keys ':change-tab Work' Enter
mail_terminal_wait_for 30 "[Work] Connected"
compose Work Work 3 boss@work.example
mapfile -t messages < <(drafts Work)
mail_check_work_signature "${messages[@]}"

mail_terminal_keys ':quit' Enter
mail_terminal_wait_ended 30
[ -z "$(ls -A "$OUTBOX")" ] || e2e_fail "aerc sent a message"
echo "PASS: aerc"
