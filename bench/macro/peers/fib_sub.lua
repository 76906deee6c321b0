-- fib(N) by a global function that adds each fib(0) and fib(1) it reaches
-- to a global, as fib_sub.mac. The first line printed is its time in seconds.
function fib(n)
  if n < 2 then
    r = r + n
  else
    fib(n - 1)
    fib(n - 2)
  end
end
N = tonumber(arg[1])
local start = os.clock()
r = 0
fib(N)
print(os.clock() - start)
print(r)
