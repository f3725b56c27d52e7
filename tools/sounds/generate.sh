#!/usr/bin/env bash
# Synthesises the game's sound effects and music loops with sox into assets/Audio/ (mono Ogg
# Vorbis, 22.05 kHz), and the decoder test's tone. Every sound is made here from oscillators and
# noise; sox runs with -R so noise and encoder streams come out the same on every run.
#   tools/sounds/generate.sh [assets-audio-dir]
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:-$root/assets/Audio}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

rate=22050
quality=2 # Vorbis quality: small files, clean enough for effects

# gen NAME SYNTH-AND-EFFECT-ARGS...: a temporary mono WAV from sox's generator.
gen() {
  local name="$1"
  shift
  sox -R -n -r "$rate" -c 1 -b 16 "$tmp/$name.wav" "$@"
}
# mix OUT IN...: sums the inputs (sox -m scales each by 1/n, so loudness is set later by norm).
mix() {
  local name="$1"
  shift
  local inputs=() input
  for input in "$@"; do inputs+=("$tmp/$input.wav"); done
  sox -R -m "${inputs[@]}" "$tmp/$name.wav"
}
# cat OUT IN...: one after another.
join() {
  local name="$1"
  shift
  local inputs=() input
  for input in "$@"; do inputs+=("$tmp/$input.wav"); done
  sox -R "${inputs[@]}" "$tmp/$name.wav"
}
# ogg IN DEST [EFFECTS...]: normalises and encodes into the assets folder.
ogg() {
  local name="$1" dest="$out/$2"
  shift 2
  mkdir -p "$(dirname "$dest")"
  sox -R "$tmp/$name.wav" -C "$quality" "$dest" gain -3 "$@" norm -1
}

# --- Weapons -----------------------------------------------------------------------------------
# A shot is a filtered noise crack over a falling sine thump; the weapon sets the sizes.
shot() { # dest noiseDur lowpass thumpDur thumpFrom thumpTo [extra effects]
  local dest="$1" nd="$2" lp="$3" td="$4" f0="$5" f1="$6"
  shift 6
  gen crack synth "$nd" whitenoise highpass 150 lowpass "$lp" fade l 0.001 "$nd" "$nd"
  gen thump synth "$td" sine "$f0-$f1" fade l 0.001 "$td" "$td"
  mix shot crack thump
  ogg shot "Weapons/$dest.ogg" "$@"
}
shot PistolShot 0.25 5000 0.12 180 50
shot RifleShot 0.35 3500 0.16 140 40 reverb 25 50 30
shot ShotgunShot 0.55 2500 0.25 100 35 reverb 35 50 40
shot SniperShot 0.7 6000 0.35 90 30 echo 0.8 0.7 140 0.3
shot SmgShot 0.12 6500 0.07 220 70

gen whoosh synth 0.9 brownnoise lowpass 1200 fade h 0.15 0.9 0.6
gen burn synth 0.9 sine 80-40 fade h 0.05 0.9 0.5
gen launch synth 0.12 whitenoise lowpass 3000 pad 0 0.78 fade l 0 0.9 0.8
mix rocket whoosh burn launch
ogg rocket Weapons/RocketLauncherShot.ogg

gen thunk synth 0.18 sine 220-70 fade l 0.001 0.18 0.17
gen puff synth 0.1 pinknoise lowpass 2000 fade l 0.001 0.1 0.09
mix glauncher thunk puff
ogg glauncher Weapons/GrenadeLauncherShot.ogg

# Reload: metal clicks at different pitches, and a noisy slide for the cock.
click() { # name dur tone1 tone2
  gen "$1" synth "$2" square "$3" sine "$4" fade l 0.0005 "$2" "$2"
}
click magout 0.06 1500 2300
gen rattle synth 0.1 whitenoise bandpass 2500 800 fade l 0.001 0.1 0.09
mix magout2 magout rattle
ogg magout2 Weapons/MagOut.ogg

click magin1 0.05 1100 1700
click magin2 0.07 1400 2100
gen gap synth 0.06 sine 1 vol 0
join magin magin1 gap magin2
ogg magin Weapons/MagIn.ogg

gen slide synth 0.14 whitenoise bandpass 3000 1500 fade h 0.02 0.14 0.05
click latch 0.06 1800 2700
join cock slide latch
ogg cock Weapons/Cock.ogg

click empty 0.035 2600 3400
ogg empty Weapons/EmptyClick.ogg

gen swing synth 0.3 pinknoise bandpass 1200 900 fade h 0.08 0.3 0.15
ogg swing Weapons/MeleeSwing.ogg
gen thud synth 0.15 sine 150-60 fade l 0.001 0.15 0.14
gen smack synth 0.08 brownnoise lowpass 900 fade l 0.001 0.08 0.07
mix meleehit thud smack
ogg meleehit Weapons/MeleeHit.ogg

gen throw synth 0.25 pinknoise bandpass 900 700 fade h 0.05 0.25 0.12
ogg throw Weapons/GrenadeThrow.ogg
gen clink synth 0.18 sine 1400 sine 2130 sine 3310 fade l 0.0005 0.18 0.17
gen knock synth 0.05 brownnoise lowpass 1500 fade l 0.001 0.05 0.04
mix bounce clink knock
ogg bounce Weapons/GrenadeBounce.ogg

gen blast synth 1.8 brownnoise lowpass 900 fade l 0.002 1.8 1.75
gen boom synth 1.0 sine 60-25 fade l 0.002 1.0 0.95
gen debris synth 0.4 whitenoise lowpass 4000 fade l 0.001 0.4 0.38
mix explosion blast boom debris
ogg explosion Weapons/Explosion.ogg reverb 40 50 60

# --- Footsteps: one base per surface, three variants by speed (pitch and length together) -------
gen concrete synth 0.09 whitenoise bandpass 1500 700 fade l 0.001 0.09 0.085
gen dirt synth 0.13 brownnoise lowpass 600 fade l 0.005 0.13 0.12
gen metaltap synth 0.05 whitenoise gain -6 highpass 800 fade l 0.001 0.05 0.045
gen metalring synth 0.22 sine 910 sine 1370 fade l 0.001 0.22 0.21
mix metal metaltap metalring
gen woodknock synth 0.11 sine 210-170 fade l 0.001 0.11 0.1
gen woodtick synth 0.05 pinknoise lowpass 1400 fade l 0.001 0.05 0.045
mix wood woodknock woodtick
gen grass synth 0.16 pinknoise highpass 1800 fade h 0.02 0.16 0.1
gen water synth 0.24 pinknoise bandpass 700 500 tremolo 28 70 fade h 0.02 0.24 0.16
for surface in concrete dirt metal wood grass water; do
  Name="$(tr '[:lower:]' '[:upper:]' <<<"${surface:0:1}")${surface:1}"
  n=1
  for speed in 0.92 1.0 1.09; do
    sox -R "$tmp/$surface.wav" "$tmp/$surface-$n.wav" speed "$speed" rate "$rate"
    ogg "$surface-$n" "Footsteps/$Name$n.ogg"
    n=$((n + 1))
  done
done

# --- Combat ------------------------------------------------------------------------------------
gen bodythud synth 0.12 sine 90-55 fade l 0.001 0.12 0.11
gen squish synth 0.12 brownnoise lowpass 500 fade l 0.002 0.12 0.11
mix bodyhit bodythud squish
ogg bodyhit Combat/BodyHit.ogg
gen ding synth 0.35 sine 1800 sine 2710 fade l 0.001 0.35 0.34
mix headshot bodyhit ding
ogg headshot Combat/Headshot.ogg
gen grunt synth 0.28 sawtooth 210-150 lowpass 1100 tremolo 35 40 fade h 0.02 0.28 0.12
ogg grunt Combat/PlayerHurt.ogg
gen fall synth 1.0 sawtooth 300-70 gain -3 lowpass 900 tremolo 9 30 fade h 0.03 1.0 0.6
ogg fall Combat/Death.ogg

# --- UI and rewards ------------------------------------------------------------------------------
note() { # name wave hz dur
  gen "$1" synth "$4" "$2" "$3" fade l 0.002 "$4" "$4"
}
note p1 sine 660 0.07
note p2 sine 880 0.07
note p3 sine 1320 0.12
join pickup p1 p2 p3
ogg pickup UI/Pickup.ogg
note c1 square 988 0.06
note c2 square 1319 0.3
join coin c1 c2
ogg coin UI/Coin.ogg vol 0.5
note uiclick sine 1000 0.025
ogg uiclick UI/Click.ogg
gen popopen synth 0.12 sine 400-900 fade h 0.005 0.12 0.04
ogg popopen UI/PopupOpen.ogg
gen popclose synth 0.12 sine 900-400 fade h 0.005 0.12 0.04
ogg popclose UI/PopupClose.ogg
note r1 triangle 523.25 0.09
note r2 triangle 659.25 0.09
note r3 triangle 783.99 0.09
note r4 triangle 1046.5 0.09
gen rchord synth 0.6 triangle 523.25 triangle 659.25 triangle 783.99 triangle 1046.5 fade l 0.005 0.6 0.58
join reward r1 r2 r3 r4 rchord
ogg reward UI/Reward.ogg
note w1 square 523.25 0.15
note w2 square 659.25 0.15
note w3 square 783.99 0.15
note w4 square 1046.5 0.3
gen wchord synth 0.9 square 523.25 square 659.25 square 783.99 lowpass 3000 fade l 0.005 0.9 0.85
join win w1 w2 w3 w4 wchord
ogg win UI/LevelWin.ogg lowpass 5000
note l1 sawtooth 392 0.28
note l2 sawtooth 369.99 0.28
note l3 sawtooth 349.23 0.28
gen l4 synth 0.9 sawtooth 329.63 tremolo 6 40 fade l 0.005 0.9 0.85
join lose l1 l2 l3 l4
ogg lose UI/LevelLose.ogg lowpass 2000

# --- Music loops ---------------------------------------------------------------------------------
# Chords of a minor progression (Am F C G), as frequencies of root, third and fifth.
chords=("220 261.63 329.63" "174.61 220 261.63" "261.63 329.63 392" "196 246.94 293.66")
roots=(110 87.31 130.81 98)

# Menu: slow pads, 4 s a chord, with a plucked arpeggio in half-second steps (16 s).
menu_parts=()
for i in 0 1 2 3; do
  read -r a b c <<<"${chords[$i]}"
  gen "pad$i" synth 4 triangle "$a" triangle "$b" triangle "$c" sine "${roots[$i]}" fade h 0.4 4 0.4 vol 0.5
  arp=()
  for step in 0 1 2 3 4 5 6 7; do
    tones=("$a" "$b" "$c" "$(awk "BEGIN { print $b * 2 }")")
    gen "arp$i-$step" synth 0.5 pluck "${tones[$((step % 4))]}" fade l 0.002 0.5 0.48
    arp+=("arp$i-$step")
  done
  join "arps$i" "${arp[@]}"
  mix "menu$i" "pad$i" "arps$i"
  menu_parts+=("menu$i")
done
join menu "${menu_parts[@]}"
ogg menu Music/MenuLoop.ogg

# Level: 120 bpm, 8 bars of 4 beats (16 s): kick and hat each beat, eighth-note bass, soft pads.
gen kick synth 0.15 sine 150-40 fade l 0.001 0.15 0.14 pad 0 0.35
gen hat synth 0.03 whitenoise highpass 7000 fade l 0.001 0.03 0.028 pad 0.25 0.22
mix beat kick hat
beats=()
for _ in $(seq 32); do beats+=(beat); done
join drums "${beats[@]}"
bars=()
pads=()
for bar in 0 1 2 3 4 5 6 7; do
  i=$((bar % 4))
  read -r a b c <<<"${chords[$i]}"
  eighths=()
  for step in 0 1 2 3 4 5 6 7; do
    hz="${roots[$i]}"
    if [ $((step % 4)) -eq 3 ]; then hz="$(awk "BEGIN { print ${roots[$i]} * 1.5 }")"; fi
    gen "bass$bar-$step" synth 0.25 sawtooth "$hz" lowpass 500 fade l 0.003 0.25 0.22
    eighths+=("bass$bar-$step")
  done
  join "bassbar$bar" "${eighths[@]}"
  gen "lpad$bar" synth 2 triangle "$a" triangle "$b" triangle "$c" fade h 0.1 2 0.3 vol 0.4
  bars+=("bassbar$bar")
  pads+=("lpad$bar")
done
join bass "${bars[@]}"
join levelpads "${pads[@]}"
mix level drums bass levelpads
ogg level Music/LevelLoop.ogg

# --- The decoder test's tone: 0.1 s of 440 Hz at half scale -------------------------------------
if [ -z "${1:-}" ]; then
  sox -R -n -r 22050 -c 1 "$root/tests/engine/audio/data/tone.ogg" synth 0.1 sine 440 vol 0.5
fi

du -sh "$out"
