-- SPDX-FileCopyrightText: 2026 luokapo developers
-- SPDX-License-Identifier: MIT
--
-- A records file as version 6 of the game kept it: two games played through
-- the driver (a hit, a ring let go, back to the title; a hit, a ring struck,
-- game over), each row with its check value, dumped as SQL, which leaves out
-- the schema version: it is the last line.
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
, onset TEXT NOT NULL DEFAULT 'delivered', press TEXT, carried INTEGER NOT NULL DEFAULT 0, hit_list BLOB NOT NULL DEFAULT x'', sum INTEGER);
INSERT INTO games VALUES(1,1797343818,1797343818,'back',100,100,2,1,0,0,14206,1380112,'delivered','delivered',0,X'0f',3319947954);
INSERT INTO games VALUES(2,1797343818,1797343818,'game-over',-200,100,2,1,1,0,14206,1380112,'delivered','delivered',0,X'0b',1418808198);
CREATE TABLE courses (
    game_id     INTEGER PRIMARY KEY REFERENCES games(id) ON DELETE CASCADE,
    course      BLOB NOT NULL
);
INSERT INTO courses VALUES(1,X'01060800000000a01fa19f1f0000c000008042008b0004971f0000803ecdcccc3d760039ec80b5');
INSERT INTO courses VALUES(2,X'010708000000008e1f848d1f0000403fcdcc4c3d42008b0041871f0000406666e683006e003f78e11a');
CREATE INDEX games_open ON games(end_kind) WHERE end_kind IS NULL;
CREATE INDEX games_began ON games(began, id);
COMMIT;
PRAGMA user_version=6;
