-- SPDX-FileCopyrightText: 2026 luokapo developers
-- SPDX-License-Identifier: MIT
--
-- A records file as version 2 of the game wrote it: two games played by
-- luokapo-drive --record (one ended by 返回, one by Game Over), dumped by
-- sqlite3 .dump, which leaves out the schema version; it is the last line.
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
, onset TEXT NOT NULL DEFAULT 'delivered', press TEXT);
INSERT INTO games VALUES(1,1797225687,1797225687,'back',200,200,3,1,0,0,14321,1128366,'delivered','delivered');
INSERT INTO games VALUES(2,1797225687,1797225687,'game-over',-200,100,2,1,1,0,14321,1128366,'delivered','delivered');
CREATE TABLE hits (
    game_id     INTEGER NOT NULL REFERENCES games(id) ON DELETE CASCADE,
    seq         INTEGER NOT NULL,
    reaction_ms INTEGER,
    PRIMARY KEY (game_id, seq)
) WITHOUT ROWID;
INSERT INTO hits VALUES(1,0,0);
INSERT INTO hits VALUES(1,1,1);
INSERT INTO hits VALUES(2,0,0);
CREATE INDEX games_open ON games(end_kind) WHERE end_kind IS NULL;
COMMIT;
PRAGMA user_version=2;
