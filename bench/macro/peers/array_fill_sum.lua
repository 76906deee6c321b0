-- A table of N numbers filled with 2i, then summed; R times, in globals,
-- as array_fill_sum.mac. The first line printed is the loops' time.
N, R = tonumber(arg[1]), tonumber(arg[2])
local start = os.clock()
for k = 1, R do
  a = {}
  for i = 1, N do
    a[i] = i * 2
  end
  s = 0
  for i = 1, N do
    s = s + a[i]
  end
end
print(os.clock() - start)
print(s)
