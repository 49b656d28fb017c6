-- s = s + sin(x) + cos(x) with x = i * 0.0001, i = i + 1 on globals, N times.
N = tonumber(arg[1])
s, i, x = 0.0, 0.0, 0.0
while i < N do
  x = i * 0.0001
  s = s + math.sin(x) + math.cos(x)
  i = i + 1
end
print(math.floor(s))
