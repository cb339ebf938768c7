-- The learner's store: every try at a character, and what follows from them.
--
-- tries      The log. One row for each try, written once and never changed: every
--            figure the trainer shows can be rebuilt from it.
--   id         the order the tries were written in (an import adds older tries
--              after newer ones; the order they were made in is shown_at's, then id's)
--   shown_at   when the character appeared: milliseconds since 1970-01-01, UTC
--   character  the character, as its Unicode code point
--   keys       every key typed at it, in order, upper case A-Z, up to and with the
--              right code ("OMA", "AOM" for a try that swapped the first and last)
--   gaps       milliseconds, comma separated, one figure per key: from the
--              character's appearance to the first key, then from each key to the next
--   right      1 when the first keys typed were a code the input methods accept, else 0
--   slip       what kind of slip a wrong try was (0 none, 1 first and last swapped,
--              2 the Cangjie code's second letter for the last, 3 the whole Cangjie
--              code, 4 the shape letter's key, 5 a neighbouring key, 6 other)
--   focus      what was being drilled: empty for the tutor's own order, else
--              "key:K" or "chart:K" (K a key A to Z), or "group:" and a colour
--              group's name as the lessons give it ("group:青色")
--
-- unlocked   Characters the learner has unlocked, written in the same transaction as
--            the try that unlocked them.
--   character  the character, as its Unicode code point
--   at         shown_at of that try
--
-- settings   The learner's choices, by name.
--   key        the setting's name
--   value      its value, as an integer, real, text or blob
--
-- passages   Passages typed with the learner's own input method, one row each,
--            written once and never changed.
--   id         the order the passages were written in (an import adds older ones
--              after newer ones; the order they were typed in is started_at's, then id's)
--   started_at when the first character was begun: milliseconds since 1970-01-01, UTC
--   passage    the passage's name in the tutor's list ("N01", "DM10")
--   shown      the text shown to be typed
--   typed      what stood committed when the passage ended, one character after another
--   pauses     milliseconds, comma separated, one figure per character of typed: from
--              the commit before (or the start) to the character's first pre-edit
--   composing  the same: from the first pre-edit to the pre-edit's last change
--   choosing   the same: from there to the commit
--   keys       the keys read back from each character's pre-edit, upper case A-Z,
--              comma separated, one word per character of typed: empty between the
--              commas where the input method did not show them ("MK,,YI")
--   removed    characters taken back with Backspace
--   elapsed    milliseconds from the first character begun to the end
--   test       0 for a practice; for the timed test, its length in seconds
--   deduction  the timed test's characters off the count for each wrong, missed or
--              extra one (0 to 9); 0 for a practice
--
-- The file says it is ours with PRAGMA application_id, and which version of this
-- schema it has with PRAGMA user_version. A line "-- step N" begins the statements
-- that bring a version N-1 store to version N; each step ends by setting the
-- version. A step, once released, is never edited: a change is a new step below.

-- step 1
PRAGMA application_id = 1112692299;

CREATE TABLE tries (
    id INTEGER PRIMARY KEY,
    shown_at INTEGER NOT NULL,
    character INTEGER NOT NULL,
    keys TEXT NOT NULL,
    gaps TEXT NOT NULL,
    right INTEGER NOT NULL,
    slip INTEGER NOT NULL,
    focus TEXT NOT NULL
);

CREATE TABLE unlocked (
    character INTEGER PRIMARY KEY,
    at INTEGER NOT NULL
);

CREATE TABLE settings (
    key TEXT PRIMARY KEY,
    value
);

PRAGMA user_version = 1;

-- step 2
-- The log in the order the tries were made: the trainer's restore, the export and
-- the progress read it so. (id follows shown_at where two are equal.)
CREATE INDEX tries_by_time ON tries (shown_at);

PRAGMA user_version = 2;

-- step 3
-- The passages typed with the learner's own input method, read in the order they
-- were typed.
CREATE TABLE passages (
    id INTEGER PRIMARY KEY,
    started_at INTEGER NOT NULL,
    passage TEXT NOT NULL,
    shown TEXT NOT NULL,
    typed TEXT NOT NULL,
    pauses TEXT NOT NULL,
    composing TEXT NOT NULL,
    choosing TEXT NOT NULL,
    keys TEXT NOT NULL,
    removed INTEGER NOT NULL,
    elapsed INTEGER NOT NULL,
    test INTEGER NOT NULL,
    deduction INTEGER NOT NULL
);

CREATE INDEX passages_by_time ON passages (started_at);

PRAGMA user_version = 3;
