#!/usr/bin/env python3
"""Plays MINUTES game minutes through the headless driver with the steering bot of
fairness.py (run after run, spending lives, picking things up and switching powers on) and
checks that the root clip then holds the same children as before the first run.

Usage: leftovers.py ZPCAT MINUTES DATA_DIR

Prints the children that differ, and as its last line "root children before B, after A,
left behind N, missing M" (N and M are 0 when the runs left the stage as they found it).
"""

import collections
import sys

from fairness import FRAME_RATE, Driver, choose_hold

POWER_KEYS = ["2", "3", "4", "5"]
POWER_EVERY_FRAMES = 12 * FRAME_RATE


def root_children(driver):
    tree = driver("dump")
    return collections.Counter(c["name"] or c["class"] for c in tree["children"])


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    zpcat, minutes, data_dir = sys.argv[1], float(sys.argv[2]), sys.argv[3]
    driver = Driver(zpcat, 1, data_dir)
    driver("frames 90")
    before = root_children(driver)
    driver("tap mess_zp.btn_home_start")
    driver("ms 3100")
    played, runs, deaths, holding = 0, 1, 0, False
    while played < minutes * 60 * FRAME_RATE:
        state = driver("state")
        if state["zpGlobal"]["playerIsPlaying"]:
            if played % 2 == 0:
                hold = choose_hold(state)
                if hold != holding:
                    driver("keydown space" if hold else "keyup space")
                    holding = hold
            if played % POWER_EVERY_FRAMES == POWER_EVERY_FRAMES - 1:
                driver("key " + POWER_KEYS[(played // POWER_EVERY_FRAMES) % len(POWER_KEYS)])
            driver("frames 1")
            played += 1
            continue
        deaths += 1
        driver("keyup space")
        holding = False
        driver("ms 1600")
        if driver("state")["counts"]["lives"] > 0:
            driver("tap continueGameMenu.btnContinueUsingLife")
        else:
            driver("tap continueGameMenu.btnCloseGameSession")
            driver("frames 60")
            driver("tap mess_zp.btn_play_again")
            runs += 1
        driver("ms 3100")
    # The last run ends as a player would end it: from the pause menu.
    driver("keyup space")
    driver("key p")
    driver("tap pauseMenu.btnPauseMenuLeaveGame")
    driver("frames 120")
    after = root_children(driver)
    driver.close()
    left = after - before
    missing = before - after
    for name, count in sorted(left.items()):
        print(f"left behind: {name} x {count}")
    for name, count in sorted(missing.items()):
        print(f"missing: {name} x {count}")
    print(f"{minutes:g} game minutes over {runs} runs with {deaths} deaths")
    print(f"root children before {sum(before.values())}, after {sum(after.values())}, "
          f"left behind {sum(left.values())}, missing {sum(missing.values())}")
    return 0 if not left and not missing else 1


if __name__ == "__main__":
    sys.exit(main())
