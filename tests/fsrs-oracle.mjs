// Writes review histories scheduled by the npm package ts-fsrs, for tst_fsrs to
// check our scheduler against, review by review.
//
//   node fsrs-oracle.mjs <folder of the ts-fsrs package> <output file>
//
// The histories come from a seeded generator: the same package gives the same file.
// The scheduler is set up as ours: no fuzz, the same-day stability on, no learning or
// relearning steps, so that every review schedules whole days.

import { writeFileSync } from 'node:fs'
import { createRequire } from 'node:module'
import { resolve } from 'node:path'

const [packageDir, outFile] = process.argv.slice(2)
if (!packageDir || !outFile) {
  console.error('usage: node fsrs-oracle.mjs <folder of the ts-fsrs package> <output file>')
  process.exit(2)
}
const require = createRequire(import.meta.url)
const { fsrs, createEmptyCard, default_w, FSRSVersion } = require(resolve(packageDir))

// mulberry32: small, and the same numbers on every version of node.
function generator(seed) {
  let a = seed >>> 0
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0
    let t = a
    t = Math.imul(t ^ (t >>> 15), t | 1)
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61)
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296
  }
  const between = (low, high) => low + Math.floor(next() * (high - low + 1))
  return { next, between }
}
const random = generator(20240601)

// Mostly Good, as a learner's grades go, with enough of the others to lapse and to
// push difficulty to its bounds.
function randomGrade() {
  const x = random.next()
  return x < 0.15 ? 1 : x < 0.3 ? 2 : x < 0.85 ? 3 : 4
}

// Days until the next review: on the day it is due, early or late, the same day
// (the same-day stability), or after a long break.
function randomGap(due) {
  const x = random.next()
  if (x < 0.15) return 0
  if (x < 0.55) return due
  if (x < 0.75) return Math.max(1, Math.round(due * (0.3 + 1.4 * random.next())))
  if (x < 0.9) return random.between(1, 30)
  if (x < 0.98) return random.between(31, 400)
  return random.between(401, 3000)
}

const day = 24 * 60 * 60 * 1000
const start = Date.UTC(2024, 0, 1, 9, 0, 0)
const lines = [
  `# Reviews as ts-fsrs ${FSRSVersion} schedules them, written by`,
  '# tests/fsrs-oracle.mjs. Lines:',
  '#   scheduler RETENTION W0 .. W20   the weights and retention of the histories below,',
  '#                                   as handed to ts-fsrs (it clamps the weights)',
  '#   history                         a new card',
  '#   GRADE DAYS R STABILITY DIFFICULTY INTERVAL',
  '#     a review: its grade (1 Again to 4 Easy), the calendar days since the last',
  '#     review (0 on the first), the retrievability before it (1 on the first), the',
  '#     memory after it, and the days until the next review',
]

function writeHistories(weights, retention, count) {
  const f = fsrs({
    w: weights,
    request_retention: retention,
    maximum_interval: 36500,
    enable_fuzz: false,
    enable_short_term: true,
    learning_steps: [],
    relearning_steps: [],
  })
  lines.push(`scheduler ${retention} ${weights.join(' ')}`)
  for (let h = 0; h < count; ++h) {
    lines.push('history')
    let card = createEmptyCard(new Date(start))
    let dayIndex = 0
    let minute = 0
    const reviews = random.between(1, 24)
    for (let i = 0; i < reviews; ++i) {
      if (i > 0) {
        const gap = randomGap(card.scheduled_days)
        dayIndex += gap
        minute = gap === 0 ? minute + 10 : 0
      }
      const now = new Date(start + dayIndex * day + minute * 60 * 1000)
      const grade = randomGrade()
      const { card: after, log } = f.next(card, now, grade)
      const r = i === 0 ? 1 : f.forgetting_curve(log.elapsed_days, card.stability)
      lines.push(`${grade} ${log.elapsed_days} ${r} ${after.stability} ${after.difficulty} ${after.scheduled_days}`)
      card = after
    }
  }
}

// The default weights at the default retention, as the tutor runs; other retentions,
// so that intervals are more than the stability rounded; a retention of one half,
// whose intervals reach the longest; and weights drawn around the defaults, some of
// them out of bounds.
writeHistories([...default_w], 0.9, 2000)
for (const retention of [0.8, 0.95, 0.5]) writeHistories([...default_w], retention, 250)
for (let set = 0; set < 4; ++set) {
  const weights = default_w.map((w) => Number((w * (0.5 + random.next())).toFixed(4)))
  const retention = Number((0.7 + 0.29 * random.next()).toFixed(3))
  writeHistories(weights, retention, 100)
}
// Weights beyond their bounds, which ts-fsrs clamps, and a first stability below the
// tenth of a day it never goes under.
const beyond = [...default_w]
Object.assign(beyond, { 0: 0.05, 4: 12, 7: 0, 16: 0.5, 19: 0, 20: 0.05 })
writeHistories(beyond, 0.9, 100)
writeFileSync(outFile, lines.join('\n') + '\n')
