-- SPDX-FileCopyrightText: 2026 luokapo developers
-- SPDX-License-Identifier: MIT
--
-- A records file as version 5 of the game kept it: the two games of the
-- version 4 file taken on by version 5 (hits packed into their row, each
-- course into one value), dumped as SQL, which leaves out the schema
-- version: it is the last line.
PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE games (
    id          INTEGER PRIMARY KEY,
    began       INTEGER NOT NULL,
    ended       INTEGER NOT NULL,
    end_kind    TEXT,
    score       INTEGER NOT NULL,
    highest     INTEGER NOT NULL,
    ticks       INTEGER NOT NULL,
    level       INTEGER NOT NULL,
    rings       INTEGER NOT NULL,
    missed      INTEGER NOT NULL,
    owner_pid   INTEGER NOT NULL,
    owner_start INTEGER NOT NULL
, onset TEXT NOT NULL DEFAULT 'delivered', press TEXT, carried INTEGER NOT NULL DEFAULT 0, hit_list BLOB NOT NULL DEFAULT x'');
INSERT INTO games VALUES(1,1797303509,1797303509,'back',200,200,3,1,0,0,22199,222637,'delivered','delivered',0,X'0c0f');
INSERT INTO games VALUES(2,1797303509,1797303509,'game-over',-200,100,2,1,1,0,22199,222637,'delivered','delivered',0,X'0b');
CREATE TABLE courses (
    game_id     INTEGER PRIMARY KEY REFERENCES games(id) ON DELETE CASCADE,
    course      BLOB NOT NULL
);
INSERT INTO courses VALUES(1,X'01090800000000a01f8c9f1f6666663f9a99193e42028b00a1951f6666e600008042008b00448d1fcdcccc3d6666663f7600046add6d');
INSERT INTO courses VALUES(2,X'01090800080000fc1e84fb1e6666663fcdcc4c3d42008b0055005d0044f51ecdcc4c3e3333733f83006e0070ead596');
CREATE INDEX games_open ON games(end_kind) WHERE end_kind IS NULL;
CREATE INDEX games_began ON games(began, id);
COMMIT;
PRAGMA user_version=5;
