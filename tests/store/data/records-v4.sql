-- SPDX-FileCopyrightText: 2026 luokapo developers
-- SPDX-License-Identifier: MIT
--
-- A records file as version 4 of the game wrote it: the two games of the
-- earlier files played again through the driver, each with its course
-- event by event (the second stops its clock once), dumped as SQL, which
-- leaves out the schema version: it is the last line.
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
, onset TEXT NOT NULL DEFAULT 'delivered', press TEXT, carried INTEGER NOT NULL DEFAULT 0);
INSERT INTO games VALUES(1,1797303509,1797303509,'back',200,200,3,1,0,0,22199,222637,'delivered','delivered',0);
INSERT INTO games VALUES(2,1797303509,1797303509,'game-over',-200,100,2,1,1,0,22199,222637,'delivered','delivered',0);
CREATE TABLE hits (
    game_id     INTEGER NOT NULL REFERENCES games(id) ON DELETE CASCADE,
    seq         INTEGER NOT NULL,
    reaction_ms INTEGER, cell INTEGER,
    PRIMARY KEY (game_id, seq)
) WITHOUT ROWID;
INSERT INTO hits VALUES(1,0,0,2);
INSERT INTO hits VALUES(1,1,0,5);
INSERT INTO hits VALUES(2,0,0,1);
CREATE TABLE events (
    game_id     INTEGER NOT NULL REFERENCES games(id) ON DELETE CASCADE,
    seq         INTEGER NOT NULL,
    at_ms       INTEGER NOT NULL,
    kind        TEXT NOT NULL,
    what        TEXT,
    cell        INTEGER,
    ball        INTEGER,
    score       INTEGER,
    highest     INTEGER,
    interval    INTEGER,
    draw1       REAL,
    draw2       REAL,
    PRIMARY KEY (game_id, seq)
) WITHOUT ROWID;
INSERT INTO events VALUES(1,0,0,'begin','start',1,0,0,0,2000,NULL,NULL);
INSERT INTO events VALUES(1,1,0,'tick',NULL,2,1,0,0,1997,0.89999997615814208984,0.15000000596046447753);
INSERT INTO events VALUES(1,2,1,'shown','delivered',NULL,NULL,NULL,NULL,NULL,NULL,NULL);
INSERT INTO events VALUES(1,3,1,'press','delivered',2,1,100,0,NULL,NULL,NULL);
INSERT INTO events VALUES(1,4,2,'tick',NULL,5,1,100,100,1991,0.89999997615814208984,0.5);
INSERT INTO events VALUES(1,5,2,'shown','delivered',NULL,NULL,NULL,NULL,NULL,NULL,NULL);
INSERT INTO events VALUES(1,6,2,'press','delivered',5,1,200,100,NULL,NULL,NULL);
INSERT INTO events VALUES(1,7,2,'tick',NULL,9,0,200,200,1982,0.10000000149011611938,0.89999997615814208984);
INSERT INTO events VALUES(1,8,2,'end','back',NULL,NULL,NULL,NULL,NULL,NULL,NULL);
INSERT INTO events VALUES(2,0,0,'begin','start',9,0,0,0,1982,NULL,NULL);
INSERT INTO events VALUES(2,1,0,'tick',NULL,1,1,0,0,1979,0.89999997615814208984,0.050000000745058059692);
INSERT INTO events VALUES(2,2,0,'shown','delivered',NULL,NULL,NULL,NULL,NULL,NULL,NULL);
INSERT INTO events VALUES(2,3,0,'press','delivered',1,1,100,0,NULL,NULL,NULL);
INSERT INTO events VALUES(2,4,0,'stop','button',NULL,NULL,NULL,NULL,NULL,NULL,NULL);
INSERT INTO events VALUES(2,5,0,'go','button',NULL,NULL,NULL,NULL,NULL,NULL,NULL);
INSERT INTO events VALUES(2,6,0,'tick',NULL,9,0,100,100,1973,0.20000000298023223876,0.94999998807907104492);
INSERT INTO events VALUES(2,7,0,'press','delivered',9,0,-200,100,NULL,NULL,NULL);
INSERT INTO events VALUES(2,8,0,'end','game-over',NULL,NULL,NULL,NULL,NULL,NULL,NULL);
CREATE INDEX games_open ON games(end_kind) WHERE end_kind IS NULL;
COMMIT;
PRAGMA user_version=4;
