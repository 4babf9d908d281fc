# The medians of bench/at_the_floor.sh's results, and the ratios between its sides.
function median(list,   n, values, i, j, t) {
  n = split(list, values, " ")
  for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (values[j] < values[i]) {
    t = values[i]; values[i] = values[j]; values[j] = t
  }
  return n % 2 ? values[(n + 1) / 2] : (values[n / 2] + values[n / 2 + 1]) / 2
}
$1 == "idle" { cpu[$2] = cpu[$2] " " $3; wake[$2] = wake[$2] " " $4; order[$2] = 1 }
$1 == "frame" { mapped[$2] = mapped[$2] " " $3; drawn[$2] = drawn[$2] " " $4 }
$1 == "tool" { name = $2; for (i = 3; i < NF; ++i) name = name " " $i; tool[name] = $NF }
END {
  for (k in cpu) { c[k] = median(cpu[k]); w[k] = median(wake[k])
                   printf "idle  %-28s cpu %6.3f %%  wake-ups %7.2f /s\n", k, c[k], w[k] }
  for (k in drawn) { d[k] = median(drawn[k])
                     printf "frame %-28s mapped %6.1f ms  drawn %6.1f ms\n", k, median(mapped[k]), d[k] }
  for (k in tool) printf "tool  %-40s %6.2f ms\n", k, tool[k]
  for (k in c) if (k ~ /-after$/) { b = k; sub(/-after$/, "-before", b)
    if (b in c) printf "ratio %-28s cpu %5.2f  wake-ups %5.2f (after/before)\n", k,
                       (c[b] > 0 ? c[k] / c[b] : 0), (w[b] > 0 ? w[k] / w[b] : 0) }
  if (("glyphcraft-before" in d) && d["glyphcraft-before"] > 0)
    printf "ratio first frame after/before %.2f\n", d["glyphcraft-after"] / d["glyphcraft-before"]
  if (("dosbox" in d) && d["dosbox"] > 0)
    printf "ratio first frame Glyphcraft/DOSBox %.2f\n", d["glyphcraft-after"] / d["dosbox"]
  for (k in tool) if (k ~ /^glyphfont/) g = tool[k]
  for (k in tool) if (k ~ /vgactl/ && g > 0) printf "ratio %s / glyphfont show %.2f\n", k, tool[k] / g
}
