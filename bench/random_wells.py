#!/usr/bin/env python3
"""Random Morse wells against the exact spectrum: does every search list each bound level once,
with its true v, or count it in a note whose reason is true, and does every advice it gives work?

    bench/random_wells.py build/cli/morsevib-levels [--wells 200] [--seed 1] [--timeout 120]

Half the wells search up to D, half up to a random fraction of D. A level counts as required
when it lies in [E1, E2) and is bound by at least 1 % of D. Prints one line per well that breaks
the promise, then the counts.
"""
import argparse
import math
import random
import re
import subprocess
import sys

MASS_FACTOR = 478.49  # 2u/hbar^2 in the program's units (1/(eV*A^2*u))
NEAR_D = 0.01


def exact_levels(R0, B, D, M):
    hw = 2 * B * math.sqrt(D / (MASS_FACTOR * M))
    levels = []
    v = 0
    while True:
        x = hw * (v + 0.5)
        if x >= 2 * D:  # past the top of the parabola: no more bound levels
            break
        E = x - x * x / (4 * D)
        if E >= D:
            break
        levels.append(E)
        v += 1
    return hw, levels


NOTES = {
    'passed': re.compile(r'Пропущено уровней: (\d+)'),
    'step': re.compile(r'(?:найдёт шаг ([0-9.eE+-]+) эВ|шаг ([0-9.eE+-]+) эВ найдёт (\d+) из них)'
                       r'(?: в интервале от ([0-9.eE+-]+) до ([0-9.eE+-]+) эВ)?'),
    'beyond': re.compile(r'поместил за его границу: (\d+)'),
    'nearD': re.compile(r'У самой границы D не показано уровней: (\d+)'),
    'h': re.compile(r'шаг ([0-9.eE+-]+) Å (?:даст меньше 1 %|сдвинет уровни меньше чем на 1 % расстояния между ними)'
                    r'(?: в интервале от ([0-9.eE+-]+) до ([0-9.eE+-]+) эВ)?'),
    'lost': re.compile(r'Радиальный шаг слишком крупен для этой ямы: не найдено уровней: (\d+)'),
    'nolevel': re.compile(r'нет связанных уровней'),
}


def run(cli, args, timeout):
    try:
        p = subprocess.run([cli] + args, capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return None, [], ''
    rows = []
    for line in p.stdout.splitlines()[1:]:
        label, energy, v, _morse = line.split(',')
        rows.append((float(energy), int(v)))
    return p.returncode, rows, p.stderr


def spacing_of(levels, D, v):
    """The distance to the nearer neighbour, as the program measures it (to D for a single level)."""
    if len(levels) == 1:
        return D - levels[0]
    gaps = [levels[v] - levels[v - 1]] if v > 0 else []
    if v + 1 < len(levels):
        gaps.append(levels[v + 1] - levels[v])
    return min(gaps)


def judge(levels, E1, E2, D, rows, note):
    """The broken promises of one search, as short words."""
    faults = []
    listed = {}
    for energy, v in rows:
        if v in listed:
            faults.append(f'v={v} twice')
        listed[v] = energy
        if v >= len(levels):
            faults.append(f'v={v} not bound')
            continue
        # The CLI prints six significant digits.
        if abs(energy - levels[v]) > max(0.5 * spacing_of(levels, D, v), 5e-6 * abs(levels[v])):
            faults.append(f'v={v} at {energy} is not its level {levels[v]:.6g}')
    missing_required = [v for v, E in enumerate(levels)
                        if E1 <= E < E2 and D - E >= NEAR_D * D and v not in listed]
    missing_near = [v for v, E in enumerate(levels)
                    if E1 <= E < E2 and D - E < NEAR_D * D and v not in listed]
    passed = int(m.group(1)) if (m := NOTES['passed'].search(note)) else 0
    near = int(m.group(1)) if (m := NOTES['nearD'].search(note)) else 0
    beyond = int(m.group(1)) if (m := NOTES['beyond'].search(note)) else 0
    passed += int(m.group(1)) if (m := NOTES['lost'].search(note)) else 0
    at_the_ends = [v for v in missing_required
                   if min(levels[v] - E1, E2 - levels[v]) < 0.05 * spacing_of(levels, D, v)]
    if len(missing_required) > passed + beyond or beyond > len(at_the_ends):
        faults.append(f'{len(missing_required)} required levels missing (v {missing_required[:5]}), '
                      f'{passed} noted as passed over, {beyond} beyond the ends')
    if near != len(missing_near):
        faults.append(f'near-D note counts {near}, but {len(missing_near)} levels under 1 % of D are missing')
    if not levels and not NOTES['nolevel'].search(note):
        faults.append('no bound level, not said')
    return faults, missing_required


def rerun_advice(a, rerun, advised, counts, faults):
    """Runs the search with the advised step; its rows, or None when it timed out or was refused."""
    code, rows, note = run(a.cli, rerun + advised, a.timeout)
    if code is None:
        counts['timeouts'] += 1
        print(' '.join(rerun + advised), ': the advised search timed out')
        return None
    if code != 0:
        counts['advice_refused'] += 1
        faults.append(f'advised {" ".join(advised)} refused: {note.strip()[:80]}')
        return None
    return rows


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('cli')
    ap.add_argument('--wells', type=int, default=200)
    ap.add_argument('--seed', type=int, default=1)
    ap.add_argument('--timeout', type=float, default=120)
    a = ap.parse_args()
    rnd = random.Random(a.seed)
    counts = dict(wells=0, refused=0, timeouts=0, broken=0, advices=0, advice_refused=0, advice_short=0,
                  required=0, listed_required=0)
    for i in range(a.wells):
        D = math.exp(rnd.uniform(math.log(0.01), math.log(15)))
        M = math.exp(rnd.uniform(math.log(0.02), math.log(300)))
        B = math.exp(rnd.uniform(math.log(0.5), math.log(5)))
        R0 = rnd.uniform(0.5, 3.5)
        E2 = D if i % 2 == 0 else D * rnd.uniform(0.05, 0.99)
        params = ['--R0', f'{R0:.4g}', '--B', f'{B:.4g}', '--D', f'{D:.4g}', '--M', f'{M:.4g}']
        R0, B, D, M = (float(params[k]) for k in (1, 3, 5, 7))
        E2 = float(f'{E2:.4g}')
        args = params + ['--E2', f'{E2:.4g}']
        hw, levels = exact_levels(R0, B, D, M)
        counts['wells'] += 1
        code, rows, note = run(a.cli, args, a.timeout)
        if code is None:
            counts['timeouts'] += 1
            print(' '.join(args), ': timed out')
            continue
        if code != 0:
            counts['refused'] += 1
            continue
        faults, missing = judge(levels, 0, E2, D, rows, note)
        required = [v for v, E in enumerate(levels) if E < E2 and D - E >= NEAR_D * D]
        counts['required'] += len(required)
        counts['listed_required'] += len(required) - len(missing)
        if (m := NOTES['step'].search(note)):
            counts['advices'] += 1
            step = m.group(1) or m.group(2)
            interval = (float(m.group(4)), float(m.group(5))) if m.group(4) else (0, E2)
            rerun = params + ['--E1', m.group(4), '--E2', m.group(5)] if m.group(4) else args
            promised = [v for v in missing if interval[0] <= levels[v] < interval[1]]
            if m.group(3) and int(m.group(3)) != len(promised):
                faults.append(f'promises {m.group(3)} levels in {interval}, {len(promised)} missing there')
            rows2 = rerun_advice(a, rerun, ['--step', step], counts, faults)
            if rows2 is not None:
                found = {v for _, v in rows2}
                still = [v for v in promised if v not in found]
                if still:
                    counts['advice_short'] += 1
                    faults.append(f'--step {step} still misses v {still[:5]}')
        if (m := NOTES['h'].search(note)):
            counts['advices'] += 1
            rerun = params + ['--E1', m.group(2), '--E2', m.group(3)] if m.group(2) else args
            rerun_advice(a, rerun, ['--h', m.group(1)], counts, faults)
        if faults:
            counts['broken'] += 1
            print(' '.join(args), ':', '; '.join(faults), '|', note.strip().replace('\n', ' ')[:160])
        sys.stdout.flush()
    print(' '.join(f'{k}={v}' for k, v in counts.items()))


if __name__ == '__main__':
    main()
