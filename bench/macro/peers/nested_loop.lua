-- N x N passes of s = s + i * j; R times, in globals, as nested_loop.mac.
-- The first line printed is the loops' time in seconds.
N, R = tonumber(arg[1]), tonumber(arg[2])
local start = os.clock()
for k = 1, R do
  s = 0
  for i = 1, N do
    for j = 1, N do
      s = s + i * j
    end
  end
end
print(os.clock() - start)
print(s)
