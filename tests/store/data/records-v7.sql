-- SPDX-FileCopyrightText: 2026 luokapo developers
-- SPDX-License-Identifier: MIT
--
-- A records file as version 7 of the game kept it: three games played
-- through the driver (a hit, a ring left, 重来 with a ball lit; that ball hit
-- before the next game's first tick, the clock stopped, 返回 with a ring
-- live; that ring struck first, a game over at once), every row with its
-- check value, dumped as SQL, which leaves out the schema version: it is
-- the last line.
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
INSERT INTO games VALUES(1,1799115734,1799115734,'restart',100,100,3,1,0,1,1503,3263147,'delivered','delivered',0,X'0b',3596174101);
INSERT INTO games VALUES(2,1799115734,1799115734,'back',100,100,2,1,0,1,1503,3263147,'delivered',NULL,0,X'09',2176050395);
INSERT INTO games VALUES(3,1799115734,1799115734,'game-over',-300,0,0,0,1,0,1503,3263147,'delivered',NULL,0,X'',1520012432);
CREATE TABLE courses (
    game_id     INTEGER PRIMARY KEY REFERENCES games(id) ON DELETE CASCADE,
    course      BLOB NOT NULL
);
INSERT INTO courses VALUES(1,X'01090800000000a01f849f1f6666663fcdcc4c3d42008b0024991fcdcc4c3e0000003f4200c18b1f6666e63333f34200160036561af4');
INSERT INTO courses VALUES(2,X'01091000180000fc1e8b009cfb1e6666663f3333b33e420055005d0024f51ecdcccc3d0000003f42007600d6a80559');
INSERT INTO courses VALUES(3,X'01032000040000ea1e83006e00d7dd9112');
CREATE INDEX games_open ON games(end_kind) WHERE end_kind IS NULL;
CREATE INDEX games_began ON games(began, id);
COMMIT;
PRAGMA user_version=7;
