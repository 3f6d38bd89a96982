#!/usr/bin/env python3
"""Writes a user data folder whose stored settings hold KEY=VALUE pairs before the game
first starts (the screenshots of the key chests and the skin window need keys and skins).
Usage: reward_profile.py FOLDER KEY=VALUE..."""
import os
import sqlite3
import sys

folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
con = sqlite3.connect(os.path.join(folder, "prefs.db"))
con.execute("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID")
for pair in sys.argv[2:]:
    key, value = pair.split("=", 1)
    con.execute("INSERT OR REPLACE INTO prefs VALUES (?, ?)", (key, int(value) if value.lstrip("-").isdigit() else value))
con.commit()
