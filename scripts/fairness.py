#!/usr/bin/env python3
"""Plays seeded runs with a steering bot through the headless driver and measures, at every
death by collision, the sky between the cat and the enemy that killed it.

Usage: fairness.py ZPCAT RUNS OUT_DIR

Run N plays with --seed N in theme (N - 1) mod 4 + 1, spends the first-time life and ends when
no life is left (or after a few game minutes). At each death the hero and the enemy that killed
it are drawn alone at their places (OUT_DIR/seedN_deathK.png) and the driver's `gap` measures
the distance between their opaque pixels. The last line reads "deaths D, largest gap G px".
"""

import json
import math
import multiprocessing
import os
import subprocess
import sys

FRAME_RATE = 60
TOP_LIMIT = 90  # the hero never climbs above this y
SAFE_BOTTOM = 560  # the hero dies below 620; the bot keeps clear of it
HORIZON = 16  # frames the bot looks ahead
REPLAN_EVERY = 2
MAX_FRAMES_PER_LIFE = 3 * 60 * FRAME_RATE

ENEMY_NAMES = {
    1: ["bird", "bee", "pufferfish", "shark", "ufo", "meteor", "vulture", "tumbleweed"],
    2: ["drone", "jellyfish", "alien", "scarab"],
}


class Driver:
    def __init__(self, zpcat, seed, data_dir):
        self.process = subprocess.Popen(
            [zpcat, "--headless", "--seed", str(seed), "--data-dir", data_dir],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
            text=True, bufsize=1)

    def __call__(self, command):
        self.process.stdin.write(command + "\n")
        answer = json.loads(self.process.stdout.readline())
        if "error" in answer:
            raise RuntimeError(f"{command}: {answer['error']}")
        return answer

    def close(self):
        try:
            self.process.stdin.write("quit\n")
            self.process.stdin.close()
        except BrokenPipeError:
            pass
        self.process.wait(timeout=30)


def hero_step(speed):
    """Pixels the hero moves in a frame: its course eases over 0.4 / speed seconds."""
    p = min(1.0, (1.0 / FRAME_RATE) / (0.4 / max(speed, 1e-6)))
    return 10 * (2 * p - p * p)


def clearance(a, b):
    """Distance between two boxes; negative by the overlap's smaller side when they overlap."""
    dx = max(b["x"] - (a["x"] + a["width"]), a["x"] - (b["x"] + b["width"]))
    dy = max(b["y"] - (a["y"] + a["height"]), a["y"] - (b["y"] + b["height"]))
    if dx < 0 and dy < 0:
        return max(dx, dy)
    return (max(dx, 0) ** 2 + max(dy, 0) ** 2) ** 0.5


def plan_score(state, plan):
    hero, hit = state["hero"], state["hero"]["hit"]
    speed = state["zpGameVars"]["speed"]
    step = hero_step(speed)
    y = hero["y"]
    below_hero = hit["y"] - hero["y"]
    worst = 1e9
    for frame, hold in enumerate(plan, start=1):
        y = max(y - step, TOP_LIMIT) if hold else y + step
        box = dict(hit, y=y + below_hero)
        if y > SAFE_BOTTOM:
            worst = min(worst, -(y - SAFE_BOTTOM))
        for enemy in state["enemies"]:
            e = dict(enemy["box"])
            if enemy["kind"] == 1:
                e["x"] -= (enemy["zpSpeed"] + speed) * frame
            else:
                e["x"] -= speed * frame
                e["y"] -= enemy["zpSpeed"] * frame
            worst = min(worst, clearance(box, e))
    # Among plans that keep a little room, follow a height that sweeps up and down the sky, as a
    # player reaching for coins would: the bot passes enemies closely and now and then grazes one.
    sweep = 330 + 190 * math.sin(state["frames"] / 70)
    return min(worst, 12) - abs(y - sweep) * 0.05


PLANS = [[i < k for i in range(HORIZON)] for k in (0, 3, 6, 12, HORIZON)] + \
        [[i >= k for i in range(HORIZON)] for k in (3, 6, 12)]


def choose_hold(state):
    return max(PLANS, key=lambda plan: plan_score(state, plan))[0]


def enemy_name(driver, path):
    node = driver("dump " + path)
    kind = 1 if node["class"] == "Enemy1" else 2
    names = ENEMY_NAMES[kind]
    page = node.get("page", 1)
    return kind, names[page - 1] if 1 <= page <= len(names) else f"page {page}"


def play_life(driver):
    """Steers until the run is no longer in play; the state of that frame, or None on timeout."""
    holding = False
    for frame in range(MAX_FRAMES_PER_LIFE):
        state = driver("state")
        if not state["zpGlobal"]["playerIsPlaying"]:
            return state
        if frame % REPLAN_EVERY == 0:
            hold = choose_hold(state)
            if hold != holding:
                driver("keydown space" if hold else "keyup space")
                holding = hold
        driver("frames 1")
    return None


def play_run(args):
    zpcat, seed, out_dir = args
    theme = (seed - 1) % 4 + 1
    data_dir = os.path.join(out_dir, f"data{seed}")
    driver = Driver(zpcat, seed, data_dir)
    deaths, falls = [], 0
    try:
        driver(f"theme {theme}")
        driver("frames 90")
        driver("tap mess_zp.btn_home_start")
        driver("ms 3100")
        while True:
            state = play_life(driver)
            if state is None:
                break
            killer = state["hero"].get("touching")
            if killer:
                picture = os.path.join(out_dir, f"seed{seed}_death{len(deaths) + falls + 1}.png")
                kind, name = enemy_name(driver, killer)
                gap = driver(f"gap hero {killer} {picture}")["gap"]
                deaths.append({"seed": seed, "theme": theme, "kind": kind, "enemy": name,
                               "gap": gap, "picture": picture,
                               "metres": state["zpGlobal"]["traveledMeters"]})
            else:
                falls += 1
            driver("keyup space")
            # "Game over" shows for 1.5 s before the continue menu.
            driver("ms 1600")
            if driver("state")["counts"]["lives"] <= 0:
                break
            driver("tap continueGameMenu.btnContinueUsingLife")
            driver("ms 3100")
    finally:
        driver.close()
    return seed, theme, deaths, falls


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    zpcat, runs, out_dir = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    os.makedirs(out_dir, exist_ok=True)
    jobs = [(zpcat, seed, out_dir) for seed in range(1, runs + 1)]
    workers = max(1, min(6, (os.cpu_count() or 2) // 2))
    all_deaths, all_falls = [], 0
    with multiprocessing.Pool(workers) as pool:
        for seed, theme, deaths, falls in pool.imap(play_run, jobs):
            all_falls += falls
            for d in deaths:
                gap = "none" if d["gap"] is None else f"{d['gap']:.1f} px"
                print(f"seed {seed} theme {theme}: {d['enemy']} (kind {d['kind']}) at "
                      f"{d['metres']} m, gap {gap}, {d['picture']}")
            all_deaths += deaths
    gaps = [d["gap"] for d in all_deaths if d["gap"] is not None]
    largest = max(gaps) if gaps else 0
    over = [d for d in all_deaths if d["gap"] is not None and d["gap"] > 2]
    print(f"runs {runs} (seeds 1 to {runs}), falls {all_falls}, "
          f"deaths with a gap above 2 px: {len(over)}")
    print(f"deaths {len(all_deaths)}, largest gap {largest:.1f} px")
    return 0


if __name__ == "__main__":
    sys.exit(main())
